#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Translation of user texts by key, one JSON file per language in "assets/langs".
// Keys missing from the current language fall back to Vietnamese, then to the key.
class Translations : public QObject {
  Q_OBJECT
 public:
  static Translations& instance();

  static QStringList supportedLanguages() { return {QStringLiteral("en"), QStringLiteral("vi")}; }
  static QString fallbackLanguage() { return QStringLiteral("vi"); }

  // Loads the language's file (unknown languages fall back to "vi") and announces it.
  void setLanguage(const QString& language);
  QString language() const { return language_; }

  // Whether the current language's own file has the key.
  bool hasKey(const QString& key) const;
  QString text(const QString& key) const;
  // The text with "{name}" placeholders filled from the map's values.
  QString text(const QString& key, const QVariantMap& args) const;

 Q_SIGNALS:
  void languageChanged(const QString& language);

 private:
  Translations() = default;
  void ensureLoaded() const;
  QString language_ = QStringLiteral("vi");
  mutable bool loaded_ = false;
  mutable QVariantMap current_;
  mutable QVariantMap fallback_;
};

// Shorthand used by screens: the translation of a key.
inline QString translate(const QString& key) { return Translations::instance().text(key); }
// The translation when the current language has a key of that name, else the text itself.
inline QString translateOrRaw(const QString& text) {
  return Translations::instance().hasKey(text) ? Translations::instance().text(text) : text;
}
