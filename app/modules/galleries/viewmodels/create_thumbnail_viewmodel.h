#pragma once

#include <QByteArray>
#include <QFuture>
#include <QSize>
#include <QString>
#include <QStringList>

#include "config/view_model.h"

namespace galleries {

// Local copies of community pictures: thumbnails of sub-post pictures in
// "<app support>/thumbs" and advertisement pictures in "<app support>/advs". Files are
// replaced when made again and never deleted.
class CreateThumbnailViewmodel : public ViewModel {
  Q_OBJECT
 public:
  using ViewModel::ViewModel;

  static constexpr int kMaxSide = 800;

  // Makes "resize_<name>" (JPEG, at most 800 px on the longer side) from a picture
  // address ("http..." through the file server) or a local file; gives that file name, or
  // a null text when anything fails.
  QFuture<QString> cropImage(const QString& source);
  // The thumbnails of several sources, one after another, in list order; blank sources
  // are skipped and a failed one leaves no entry.
  QFuture<QStringList> cropMultiple(const QStringList& sources);
  // The size rule applied to encoded picture bytes, re-encoded as JPEG; bytes that do not
  // decode come back unchanged. Runs on a worker.
  static QByteArray _resizeImageBytes(const QByteArray& bytes);

  // Saves an advertisement picture as fetched under its own name in "advs"; gives the
  // file's path, or a null text.
  static QFuture<QString> saveImageAdv(const QString& url);

  // At most 800 px on the longer side, the other side scaled and rounded (halves away
  // from zero), never below 1 px.
  static QSize sizeRule(const QSize& size);
  // The last segment of the address, with ".jpg" appended unless it ends in .jpg, .jpeg
  // or .png (any case); a null text for a name that cannot be a file ("", ".", "..").
  static QString pictureFileName(const QString& source);

 private:
  // The picture's bytes from the file server or from a local file; null when none.
  static QFuture<QByteArray> sourceBytes(const QString& source);
};

}  // namespace galleries
