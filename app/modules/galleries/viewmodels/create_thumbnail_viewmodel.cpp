/*
 * Makes local copies of community pictures: JPEG thumbnails no larger than kMaxSide in "thumbs",
 * and unchanged advertisement pictures in "advs". The bytes come from fetchTokenImage for "http"
 * sources or from a local file. The decode and resize run in the pool, then a second decode,
 * resize and encode run back on this object's thread before an atomic write. cropMultiple chains
 * cropImage calls one at a time, keeping only the names that succeed.
 */
#include "modules/galleries/viewmodels/create_thumbnail_viewmodel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPromise>
#include <QSaveFile>
#include <cmath>
#include <memory>

#include "config/app_paths.h"
#include "config/async.h"
#include "modules/galleries/services/token_image_fetch.h"

namespace galleries {

namespace {
// The folder is created on every call; mkpath does nothing when it already exists.
QString folder(const QString& name) {
  const QString path = AppPaths::appSupportDir() + QLatin1Char('/') + name;
  QDir().mkpath(path);
  return path;
}

// QSaveFile writes to a temporary file and replaces the target only on commit. A short write
// returns before commit, which leaves any older file in place.
bool writeWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

// Quality 85. An image that fails to encode gives an empty array, which callers treat as failure.
QByteArray encodeJpeg(const QImage& image) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "JPEG", 85)) return {};
  return out;
}

// An image already at the rule's size is returned as it is, without scaling.
QImage resized(const QImage& image) {
  const QSize target = CreateThumbnailViewmodel::sizeRule(image.size());
  if (target == image.size()) return image;
  return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

// Examples: 1600x1200 is wide and over 800, giving {800, round(1200*800/1600)=600}. 900x1200 is
// tall, giving {600, 800}. 1000x1000 is not wider than tall, so it falls to the second branch and
// gives {800, 800}. 3000x1 gives a height of round(0.27)=0, which is raised to 1.
QSize CreateThumbnailViewmodel::sizeRule(const QSize& size) {
  const double w = size.width();
  const double h = size.height();
  // std::round rounds halves away from zero.
  if (h < w && w > kMaxSide) return {kMaxSide, std::max(1, int(std::round(h * kMaxSide / w)))};
  if (h > kMaxSide) return {std::max(1, int(std::round(w * kMaxSide / h))), kMaxSide};
  return size;
}

// Examples: ".../photo" gives "photo.jpg", ".../pic.PNG" is kept as it is, and an address ending
// in "/" leaves an empty name, which gives null.
QString CreateThumbnailViewmodel::pictureFileName(const QString& source) {
  QString name = source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return {};
  const QString lower = name.toLower();
  if (!lower.endsWith(QLatin1String(".jpg")) && !lower.endsWith(QLatin1String(".jpeg")) && !lower.endsWith(QLatin1String(".png")))
    name += QLatin1String(".jpg");
  return name;
}

QByteArray CreateThumbnailViewmodel::_resizeImageBytes(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Decoding straight to the target size lets the JPEG decoder skip most of a camera
  // picture's pixels; the result has exactly the size the rule gives.
  const QSize size = reader.size();
  if (size.isValid()) reader.setScaledSize(sizeRule(size));
  const QImage image = reader.read();
  // Undecodable input comes back unchanged, so the caller must decode the result again to notice
  // the failure.
  if (image.isNull()) return bytes;
  return encodeJpeg(resized(image));
}

QFuture<QByteArray> CreateThumbnailViewmodel::sourceBytes(const QString& source) {
  // Any source starting with "http" goes to fetchTokenImage, which itself refuses schemes other
  // than http and https.
  if (source.startsWith(QLatin1String("http"))) return fetchTokenImage(source);
  QFile file(source);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return readyFuture(QByteArray());
  return readyFuture(file.readAll());
}

QFuture<QString> CreateThumbnailViewmodel::cropImage(const QString& source) {
  const QString name = pictureFileName(source);
  if (name.isNull()) return readyFuture(QString());
  // The target name carries the "resize_" prefix, so a thumbnail never overwrites the original
  // name in the same folder.
  const QString target = folder(QStringLiteral("thumbs")) + QStringLiteral("/resize_") + name;

  auto promise = std::make_shared<QPromise<QString>>();
  promise->start();
  auto done = [promise](const QString& result) {
    promise->addResult(result);
    promise->finish();
  };
  // Both continuations take this object as context, so the file write and the notify run on its
  // thread.
  sourceBytes(source).then(this, [this, target, name, done](const QByteArray& bytes) {
    if (bytes.isEmpty()) return done({});
    // The pool result is decoded again here: bytes that came back unchanged because they would not
    // decode give a null image and a null result, and resized leaves an image already at the
    // rule's size untouched before re-encoding.
    Async::runInPool([bytes] { return _resizeImageBytes(bytes); }).then(this, [this, target, name, done](const QByteArray& first) {
      const QImage image = QImage::fromData(first);
      if (image.isNull()) return done({});
      const QByteArray jpeg = encodeJpeg(resized(image));
      if (jpeg.isEmpty() || !writeWhole(target, jpeg)) return done({});
      // Listeners are notified only after the file is fully written.
      safeNotify();
      // The name is relative to the thumbs folder, unlike saveImageAdv, which gives a full path.
      done(QStringLiteral("resize_") + name);
    });
  });
  return promise->future();
}

QFuture<QStringList> CreateThumbnailViewmodel::cropMultiple(const QStringList& sources) {
  auto promise = std::make_shared<QPromise<QStringList>>();
  promise->start();
  auto names = std::make_shared<QStringList>();
  // The step function holds a shared pointer to itself, which keeps the chain alive between
  // asynchronous steps.
  auto next = std::make_shared<std::function<void(int)>>();
  *next = [this, sources, promise, names, next](int index) {
    while (index < sources.size() && sources[index].trimmed().isEmpty()) ++index;
    if (index >= sources.size()) {
      promise->addResult(*names);
      promise->finish();
      *next = nullptr;  // breaks the self-reference
      return;
    }
    // The next source starts only after this crop settles, so the names keep list order. For
    // example, sources {a, "  ", b} with b failing give {resize_a...}.
    cropImage(sources[index]).then(this, [names, next, index](const QString& name) {
      if (!name.isNull()) names->append(name);
      (*next)(index + 1);
    });
  };
  (*next)(0);
  return promise->future();
}

QFuture<QString> CreateThumbnailViewmodel::saveImageAdv(const QString& url) {
  const QString name = pictureFileName(url);
  if (name.isNull()) return readyFuture(QString());
  const QString target = folder(QStringLiteral("advs")) + QLatin1Char('/') + name;
  return sourceBytes(url).then([target](const QByteArray& bytes) {
    // The fetched bytes are written as received, without decoding or re-encoding.
    if (bytes.isNull() || !writeWhole(target, bytes)) return QString();
    return target;
  });
}

}  // namespace galleries
