#pragma once

// What Help does. It asks the desktop to open Help.chm from the current
// folder, as it always has; where there is no such file, or it cannot be
// opened, Velmora's own guide stands in, and a failure is told to the user
// first rather than passed over in silence.

#include <QString>

struct HelpOutcome {
    // Velmora's own guide is shown.
    bool showGuide = false;
    // Told in a message box before the guide; empty for nothing to tell.
    QString message;
};

// The outcome for the desktop's answer to opening Help.chm (ExecuteFile's
// result: above 32 when the opener was started).
HelpOutcome helpOutcome(int openResult);

// The outcome when the opener, once started, failed for reason.
HelpOutcome helpFileFailed(const QString &reason);

// What is told when the guide itself cannot be shown.
QString guideFailedMessage(const QString &reason);
