// The English translation, installed over the game's Thai texts while the player wants it.
#include "runtime/language.h"

#include "runtime/settings.h"

#include <QCoreApplication>
#include <QTranslator>

namespace language {

namespace {

// The compiled translation in the resources (i18n/tovrask_en.ts).
constexpr const char* kEnglishFile = ":/i18n/tovrask_en.qm";

QTranslator* english = nullptr;

} // namespace

void setEnglish(bool on)
{
    if (on == isEnglish())
        return;
    if (!on) {
        QCoreApplication::removeTranslator(english);
        delete english;
        english = nullptr;
        return;
    }
    auto* translator = new QTranslator;
    if (!translator->load(QString::fromLatin1(kEnglishFile))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return;
    }
    english = translator;
}

bool isEnglish()
{
    return english != nullptr;
}

void applySaved()
{
    if (settings::flag(settings::kEnglish))
        setEnglish(true);
}

} // namespace language
