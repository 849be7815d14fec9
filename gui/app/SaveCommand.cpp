// The Save command: the rows of the results list and the run's totals into a text report, a CSV
// file, an Excel workbook or a JSON document, chosen by the file name's extension.
#include "gui/app/MainDlg.h"

#include "core/export/SaveFormat.h"
#include "gui/ui/FileDialogs.h"
#include "gui/ui/MessageBox.h"
#include "gui/ui/StringResource.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace {

// The application's name as message boxes are titled with it: the executable's file name
// without its extension.
QString AppName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

}  // namespace

void CMainDlg::OnSave() {
    if (m_resultList.GetItemCount() == 0) {
        TallixMessageBox(this, m_resultList.GetAllItemCount() > 0
                                   ? QStringLiteral("The filter shows no row to save.")
                                   : LoadStringResource(IDS_UNSTARTED));
        return;
    }
    // Stopping too: the rows of the files still being counted are on their way.
    if (m_run.IsRunning()) {
        TallixMessageBox(this, LoadStringResource(IDS_IN_PROCESS));
        return;
    }

    FileDialogRequest request;
    request.pOwner = this;
    request.strTitle = QStringLiteral("Select one file to save the result");
    request.filters = {{QStringLiteral("Text File(*.txt)"), QStringLiteral("*.txt")},
                       {QStringLiteral("Excel File(*.xls)"), QStringLiteral("*.xls")},
                       {QStringLiteral("CSV File(*.csv)"), QStringLiteral("*.csv")},
                       {QStringLiteral("JSON File(*.json)"), QStringLiteral("*.json")}};
    request.nFilterIndex = 1;
    request.strDefaultExt = QStringLiteral("*.txt");
    request.bMustExist = false;
    request.bConfirmOverwrite = true;
    const FileDialogResult chosen = ShowSaveFileDialog(request);
    if (!chosen.bOk || chosen.paths.isEmpty()) return;

    const QString path = chosen.paths.front();
    const std::string nativePath = QFile::encodeName(path).toStdString();
    const SaveFormat format = SaveFormatForPath(nativePath);
    if (format == SaveFormat::Unknown) {
        // Nothing was saved, so the status line does not claim it.
        TallixMessageBox(this, LoadStringResource(IDS_WRONG_EXTENSION));
        return;
    }
    // The rows shown, and a report whose totals add up to them: the run's while every row is
    // shown, else those of the rows the filter shows.
    RunTotals totals = m_totals;
    if (m_resultList.IsFiltered()) {
        totals = RunTotals{};
        for (std::size_t i = 0; i < m_resultList.RowCount(); ++i)
            totals.Add(m_resultList.Row(i).stats);
    }
    const SaveOutcome outcome = SaveResults(format, m_resultList, totals, nativePath);
    if (!outcome.bSaved) {
        // The status line is left as it was.
        TallixMessageBox(this, QFile::decodeName(QByteArray::fromStdString(outcome.error)));
        return;
    }
    if (format == SaveFormat::Excel)
        TallixMessageBox(this, QStringLiteral("Sucess to save a Excel file!"), MB_OK, AppName());
    SetStatusText(QStringLiteral("%1:%2").arg(LoadStringResource(IDS_SAVE_OVER), path));
}
