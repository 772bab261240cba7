#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// The advertisement cards under the till: a picture (a broken-picture box when its file
// is missing) and a short rich-text description, each opening its link when tapped.
class AdvStrip : public QWidget {
  Q_OBJECT
 public:
  struct Ad {
    QString description;  // HTML
    QString image;        // local file path, "" for none
    QString url;
  };

  // A card shows only an advertisement with a picture path or a description whose
  // trimmed text has at least 11 characters.
  static bool hasPicture(const Ad& ad) { return !ad.image.isEmpty(); }
  static bool hasDescription(const Ad& ad) { return ad.description.trimmed().size() >= 11; }

  explicit AdvStrip(const QList<Ad>& ads, QWidget* parent = nullptr);
  int cardCount() const { return cards_; }

 private:
  int cards_ = 0;
};
