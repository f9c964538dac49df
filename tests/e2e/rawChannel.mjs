// One call sent straight on the channel's transport, as a script of the page could send
// it past the page's client. Answers the reply the bridge signals for it ({ ok, text }),
// or the error the transport threw ({ thrown }).
//
// `args` is the argument text itself, or { textChars: n } for an argument object
// { text: 'x…' } of n characters in all, written inside the page so that a huge one never
// crosses the DevTools connection.
export async function sendRaw(page, command, args) {
  return page.evaluate(
    (name, argsText, textChars) =>
      new Promise((resolve, reject) => {
        const transport = window.qt.webChannelTransport;
        const callId = 987654321;
        const previous = transport.onmessage;
        const timer = setTimeout(() => reject(new Error('no reply')), 60000);
        const settle = (outcome) => {
          transport.onmessage = previous;
          clearTimeout(timer);
          resolve(outcome);
        };
        transport.onmessage = (message) => {
          previous.call(transport, message);
          const data = typeof message.data === 'string' ? JSON.parse(message.data) : message.data;
          if (data.type === 1 && data.object === 'quelmora' && Array.isArray(data.args) && data.args[0] === callId) {
            settle({ ok: data.args[1], text: data.args[2] });
          }
        };
        // '{"text":""}' is 11 characters of the whole.
        const text = argsText ?? JSON.stringify({ text: 'x'.repeat(textChars - 11) });
        try {
          transport.send(JSON.stringify({ type: 6, object: 'quelmora', method: 'invoke', args: [callId, name, text], id: 424242 }));
        } catch (error) {
          settle({ thrown: `${error.name}: ${error.message}` });
        }
      }),
    command,
    typeof args === 'string' ? args : null,
    typeof args === 'string' ? 0 : args.textChars,
  );
}
