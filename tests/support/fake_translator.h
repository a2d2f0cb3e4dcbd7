// A translator of a few of the game's texts, for tests that switch the language at run time.
#pragma once

#include <QHash>
#include <QString>
#include <QTranslator>

// Translates the texts it is given, in the context "Texts", and no other.
class FakeTranslator final : public QTranslator {
public:
    explicit FakeTranslator(QHash<QString, QString> texts) : texts_(std::move(texts)) {}
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override
    {
        if (qstrcmp(context, "Texts") != 0)
            return QString();
        return texts_.value(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }

private:
    QHash<QString, QString> texts_;
};
