/*
 * Holds the one process-wide table of print document builders, made on first use.
 */
#include "modules/pos/carts/viewmodels/print_document_builders.h"

PrintDocumentBuilders& PrintDocumentBuilders::instance() {
  static PrintDocumentBuilders builders;
  return builders;
}
