#include "Startup.h"

#include "AboutDialog.h"
#include "GotoChapterDialog.h"
#include "InformationDialog.h"
#include "Main.h"
#include "ReaderChoices.h"
#include "SearchDialog.h"
#include "ViewVerseDialog.h"

void createWindows()
{
    MainForm = new TMainForm;
    InformationDlg = new TInformationDlg(MainForm);
    SearchDlg = new TSearchDlg(MainForm);
    AboutDlg = new TAboutDlg(MainForm);
    ViewVerseDlg = new TViewVerseDlg(MainForm);
    GotoChapterDlg = new TGotoChapterDlg(MainForm);
    // The reader's choices, held by the main window, which shows them in
    // every window above.
    MainForm->useReaderChoices(*new ReaderChoices(ReadingSettingsFile(), MainForm));
}
