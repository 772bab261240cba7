#pragma once

#include <stdexcept>

#include "config/json.h"

// Stores the answer of the full download ("/api/pos") part by part: the configuration,
// the category tree, the products, the customers and the sales. Each part runs in one
// transaction with a savepoint per record, so a record that fails leaves exactly the
// records before it stored (and everything of the parts before) while a whole part costs
// one commit. A matched product, customer or sale keeps every column the answer does not
// carry; a key sent as null is stored as null.
namespace PosDownload {

// A part missing or of the wrong type, or a record that breaks the type rules; the text
// is the download's error message.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws PosDownload::Error or DatabaseError at the first failure.
void store(const Json& answer);

void storeConfig(const Json& config);
void storeCategories(const Json& list);
void storeProducts(const Json& list);
void storeGuests(const Json& list);
void storeCarts(const Json& list);

}  // namespace PosDownload
