// ルバノ: a household account book. The program takes no arguments; its
// data is the file ルバノ.MDB in the working directory.
#include "Startup.h"
#include "ui/Fonts.h"
#include "ui/Translation.h"
#include "ui/WidgetInteraction.h"

#include <QApplication>
#include <QIcon>

namespace {
// The locale given to the engine when a new ledger file is created: Japanese,
// code page 932; the 16-bit build names code page 1252 instead.
#if LEDGER_PLATFORM_BITS == 16
const char* const kCreationLocale = ";LANGID=0x0411;CP=1252;COUNTRY=0";
#else
const char* const kCreationLocale = ";LANGID=0x0411;CP=932;COUNTRY=0";
#endif
}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The windows carry the program's icon and name its desktop entry, so
    // the desktop groups them under it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/rubano.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.rubano.Rubano"));
    ui::installFontSubstitutes();
    ui::installToolkitTranslation();
    ui::WidgetInteraction interaction;
    ui::setInteraction(&interaction);

    if (const auto stopped = ledger::Main(QString::fromLatin1(kCreationLocale)))
        return *stopped;
    const int status = QApplication::exec();
    ui::setInteraction(nullptr);
    return status;
}
