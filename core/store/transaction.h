#pragma once

#include "store/connection.h"

namespace quelmora {

// Runs `work` between BEGIN and COMMIT. The first failure inside is followed by a
// ROLLBACK (whose own failure is ignored) and answered.
//
// A failing COMMIT is answered with its own text. SQLite may leave the transaction open
// after such a failure (a deferred constraint, a busy file); left alone, every later
// BEGIN would fail and every later plain write would join a transaction that is never
// committed and vanish when the program ends. So the transaction is rolled back when it
// is still open, and the answer stays the COMMIT's error.
template <class Work>
DbStatus run_in_transaction(Connection& db, Work work) {
  if (auto begun = db.execute("BEGIN"); !begun) return begun;
  if (DbStatus done = work(); !done) {
    (void)db.execute("ROLLBACK");
    return done;
  }
  DbStatus committed = db.execute("COMMIT");
  if (!committed && db.in_transaction()) (void)db.execute("ROLLBACK");
  return committed;
}

}  // namespace quelmora
