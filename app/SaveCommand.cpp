// The Save command and its three writers: the rows of the results list and the run's totals
// into a text report, a CSV file or an Excel workbook, chosen by the file name's extension.
#include "app/MainDlg.h"

#include "export/CsvFile.h"
#include "export/ExcelWorkbook.h"
#include "export/TextReport.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "res/Strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <stdexcept>

namespace {

// Whether the writer that ran last finished; OnSave reports "Save over:" only then. Both
// run on the main thread.
bool s_bLastWriteSucceeded = false;

// Runs one writer over the path in the platform's own encoding. A failure is shown with its
// reason; the caller then leaves the status line as it was.
bool RunWriter(CMainDlg& dlg, const QString& path,
               const std::function<void(const std::string&)>& write) {
    s_bLastWriteSucceeded = false;
    try {
        write(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        TallixMessageBox(&dlg, QFile::decodeName(QByteArray(error.what())));
        return false;
    }
    s_bLastWriteSucceeded = true;
    return true;
}

// The application's name as message boxes are titled with it: the executable's file name
// without its extension.
QString AppName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

}  // namespace

void CMainDlg::OnSave() {
    if (m_resultList.GetItemCount() == 0) {
        TallixMessageBox(this, LoadStringResource(IDS_UNSTARTED));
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
                       {QStringLiteral("CSV File(*.csv)"), QStringLiteral("*.csv")}};
    request.nFilterIndex = 1;
    request.strDefaultExt = QStringLiteral("*.txt");
    request.bMustExist = false;
    request.bConfirmOverwrite = true;
    const FileDialogResult chosen = ShowSaveFileDialog(request);
    if (!chosen.bOk || chosen.paths.isEmpty()) return;

    const QString path = chosen.paths.front();
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("txt")) {
        SaveAsText(path);
    } else if (extension == QLatin1String("csv")) {
        SaveAsCsv(path);
    } else if (extension == QLatin1String("xls")) {
        SaveAsExcel(path);
    } else {
        // Nothing was saved, so the status line does not claim it.
        TallixMessageBox(this, LoadStringResource(IDS_WRONG_EXTENSION));
        return;
    }
    if (s_bLastWriteSucceeded)
        SetStatusText(QStringLiteral("%1:%2").arg(LoadStringResource(IDS_SAVE_OVER), path));
}

void CMainDlg::SaveAsText(const QString& path) {
    if (RunWriter(*this, path, [this](const std::string& file) {
            SaveAsTextFile(file, m_resultList, m_totals);
        }))
        SetStatusText(LoadStringResource(IDS_SAVE_OVER));
}

void CMainDlg::SaveAsCsv(const QString& path) {
    if (RunWriter(*this, path,
                  [this](const std::string& file) { SaveAsCsvFile(file, m_resultList, m_totals); }))
        SetStatusText(LoadStringResource(IDS_SAVE_OVER));
}

void CMainDlg::SaveAsExcel(const QString& path) {
    if (RunWriter(*this, path, [this](const std::string& file) {
            SaveAsExcelFile(file, m_resultList, m_totals);
        })) {
        TallixMessageBox(this, QStringLiteral("Sucess to save a Excel file!"), MB_OK, AppName());
        SetStatusText(LoadStringResource(IDS_SAVE_OVER));
    }
}
