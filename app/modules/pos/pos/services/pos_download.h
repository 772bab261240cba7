#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "config/async.h"
#include "config/json.h"
#include "config/record_values.h"

// Stores the answer of the full download ("/api/pos") part by part: the configuration,
// the category tree, the products, the customers and the sales. A matched product,
// customer or sale keeps every column the answer does not carry; a key sent as null is
// stored as null.
//
// The storing goes in slices (`Job::step`): each slice is one transaction with a
// savepoint per record and is committed before the next, so a record that fails leaves
// exactly the records before it stored, and another writer of the database waits for one
// slice at most. A record holding a whole number beyond 64 bits (a server id, a quantity)
// is left out and counted, never stored wrapped. The secret settings of the
// configuration go to the secure store, which belongs to the UI thread: `keepSecrets`
// stores them there before the job runs, and the job writes only the database.
namespace PosDownload {

// A part missing or of the wrong type, or a record that breaks the type rules; the text
// is the download's error message.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Counts {
  int stored = 0;   // records written
  int skipped = 0;  // records left out for a number beyond 64 bits
  int done = 0;     // records gone through (stored, skipped, or left out by rule)
  int total = 0;    // records of the answer
};

// One answer being stored (its database part: see keepSecrets).
class Job {
 public:
  explicit Job(std::shared_ptr<const Json> answer);
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Stores records for about `budgetMs` (at least one) in one committed transaction.
  // True once every part is stored. Throws Error or DatabaseError at the first failure;
  // the records before it stay stored, and the job must not be stepped again.
  bool step(int budgetMs);
  const Counts& counts() const { return counts_; }

 private:
  enum class Part { Config, Categories, Products, Guests, Carts, Done };
  struct Category {
    const Json* node;
    int parent;  // index of the enclosing category, -1 at the top level
    RecordValue::OptInt idBackend;
    bool left = false;  // left out (itself or an enclosing category)
  };
  void enter();
  // Goes through the next record of the part; false when the part has ended.
  bool storeNext();
  bool storeCategory(Category& category);

  std::shared_ptr<const Json> answer_;
  Part part_ = Part::Config;
  bool entered_ = false;
  const Json* list_ = nullptr;
  std::vector<Category> categories_;
  size_t next_ = 0;
  Counts counts_;
};

// The secret settings of the answer's configuration, kept in the secure store in one
// sealing (UI thread). Nothing when the answer holds no configuration object: the job
// then fails on it. Throws Error when the store cannot keep them.
void keepSecrets(const Json& answer);

// The whole answer at once, on the calling (UI) thread. Throws like Job::step.
Counts store(const Json& answer);

// How long a slice of storeOffThread holds the database's write lock at most (at least
// one record).
constexpr int kSliceMs = 15;

// Progress of storeOffThread, on the UI thread: the job's counts after a slice.
using Progress = std::function<void(const Counts&)>;

// Stores the answer as the full download does, with the window free meanwhile: the
// secrets here (keepSecrets), then every record on a DatabaseWriter worker in slices of
// kSliceMs. `progress` is told the counts at once (nothing gone through yet) and after
// every slice, through queued calls on `context`, which must live until the future has
// finished. The future gives (true, "stored", {"stored": n, "skipped": m}) or (false,
// error, error) at the first failure, the records stored before it kept.
NotifyFuture storeOffThread(std::shared_ptr<const Json> answer, QObject* context, Progress progress);

}  // namespace PosDownload
