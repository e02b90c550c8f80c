#include "HelpCommand.h"

#include "Shell.h"

#include <QCoreApplication>

HelpOutcome helpOutcome(int openResult)
{
    if (openResult > 32)
        return {};
    if (openResult == Shell::FileNotFound)
        return {true, QString()};
    return helpFileFailed(Shell::failureOf(openResult));
}

HelpOutcome helpFileFailed(const QString &reason)
{
    return {true,
            QCoreApplication::translate("HelpCommand",
                                        "The help file Help.chm could not be opened: %1.\n\nVelmora's own "
                                        "guide is shown instead.")
                .arg(reason)};
}

QString guideFailedMessage(const QString &reason)
{
    return QCoreApplication::translate("HelpCommand", "Velmora's guide could not be shown: %1.").arg(reason);
}
