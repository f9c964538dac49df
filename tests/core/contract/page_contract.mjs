// Checks that the page's command client and record types match the gateway's contract
// as the headless driver prints it (quelmora-invoke --commands): every command the
// gateway knows is called by exactly one client function, with exactly the gateway's
// argument keys, no client function calls a name the gateway does not know, and each
// record's interface in types.ts has exactly the record's keys, and the dialogs refuse a
// description at the same size and with the same text as the core.
//
// usage: node page_contract.mjs QUELMORA_INVOKE UI_DIR

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [invokeExe, uiArgument] = process.argv.slice(2);
const uiDir = uiArgument && path.resolve(uiArgument);
if (!invokeExe || !uiArgument) {
  console.error('usage: node page_contract.mjs QUELMORA_INVOKE UI_DIR');
  process.exit(2);
}

const contract = JSON.parse(execFileSync(invokeExe, ['--commands'], { encoding: 'utf8' }));
const ts = createRequire(path.join(uiDir, 'package.json'))('typescript');
const clientDir = path.join(uiDir, 'client');

// Loads one of the page's modules as CommonJS, its imports served by `modules`.
function load(file, modules, dir = clientDir) {
  const source = readFileSync(path.join(dir, file), 'utf8');
  const { outputText } = ts.transpileModule(source, {
    compilerOptions: { module: ts.ModuleKind.CommonJS, target: ts.ScriptTarget.ES2020 },
  });
  const module = { exports: {} };
  const requireModule = (name) => {
    if (!(name in modules)) throw new Error(`${file} imports ${name}, which this check does not provide`);
    return modules[name];
  };
  new Function('require', 'module', 'exports', outputText)(requireModule, module, module.exports);
  return module.exports;
}

const failures = [];
const fail = (text) => failures.push(text);
const sameKeys = (a, b) => JSON.stringify([...a].sort()) === JSON.stringify([...b].sort());

// The client, calling a recording stand-in for the shell's bridge.
const calls = [];
globalThis.window = {
  quelmora: {
    invoke: (name, args) => {
      calls.push({ name, keys: Object.keys(args ?? {}) });
      return Promise.resolve(null);
    },
  },
};
const invokeModule = load('invoke.ts', {});
const { commandClient } = load('commandClient.ts', { './invoke': invokeModule });

const byCommand = new Map();
for (const [functionName, fn] of Object.entries(commandClient)) {
  calls.length = 0;
  // Every parameter given, so optional keys are sent too and counted.
  await fn(...Array.from({ length: fn.length }, (_, i) => `value ${i}`));
  if (calls.length !== 1) {
    fail(`commandClient.${functionName} made ${calls.length} calls instead of one`);
    continue;
  }
  const [{ name, keys }] = calls;
  if (byCommand.has(name)) fail(`${name} is called by both ${byCommand.get(name).functionName} and ${functionName}`);
  byCommand.set(name, { functionName, keys });
}

const gatewayNames = new Set(contract.commands.map((command) => command.name));
for (const { name, args } of contract.commands) {
  const client = byCommand.get(name);
  if (!client) {
    fail(`the gateway's command ${name} has no function in commandClient`);
  } else if (!sameKeys(client.keys, args)) {
    fail(`${name}: the gateway decodes [${args}] but commandClient.${client.functionName} sends [${client.keys}]`);
  }
}
for (const [name, { functionName }] of byCommand) {
  if (!gatewayNames.has(name)) fail(`commandClient.${functionName} calls ${name}, which the gateway does not know`);
}

// The record interfaces of types.ts.
const typesFile = path.join(clientDir, 'types.ts');
const types = ts.createSourceFile(typesFile, readFileSync(typesFile, 'utf8'), ts.ScriptTarget.ES2020);
const interfaces = new Map();
for (const statement of types.statements) {
  if (ts.isInterfaceDeclaration(statement)) {
    interfaces.set(
      statement.name.text,
      statement.members.filter(ts.isPropertySignature).map((member) => member.name.getText(types)),
    );
  }
}
for (const [record, keys] of Object.entries(contract.records)) {
  const declared = interfaces.get(record);
  if (!declared) fail(`types.ts declares no interface ${record}`);
  else if (!sameKeys(declared, keys)) fail(`${record}: the core writes [${keys}] but types.ts declares [${declared}]`);
}

// The description limit, kept in both languages.
const limit = load('descriptionLimit.ts', {}, path.join(uiDir, 'boards'));
if (limit.DESCRIPTION_MAX_BYTES !== contract.descriptionLimit.bytes) {
  fail(`the core stores descriptions up to ${contract.descriptionLimit.bytes} bytes, the dialogs up to ${limit.DESCRIPTION_MAX_BYTES}`);
}
if (limit.DESCRIPTION_TOO_LONG !== contract.descriptionLimit.text) {
  fail(`the core refuses a long description with "${contract.descriptionLimit.text}", the dialogs with "${limit.DESCRIPTION_TOO_LONG}"`);
}

const checked = contract.commands.length + Object.keys(contract.records).length + 2;
for (const failure of failures) console.error(`FAIL ${failure}`);
console.log(`${Math.max(0, checked - failures.length)} passed, ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
