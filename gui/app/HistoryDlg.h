// The History view of a folder: the runs the history keeps of it as rows, oldest first, and a
// line chart of their code, comment and blank lines over time, of every type or of one chosen;
// a hover over a point shows its run, and the runs selected can be removed.
#pragma once

#include "core/history/RunHistory.h"
#include "gui/app/HistoryChart.h"
#include "gui/ui/Hook.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

class CHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kRun, kDate, kPattern, kFiles, kCode, kComment, kBlank, kNote, kColumnCount };

    using QAbstractTableModel::QAbstractTableModel;
    void SetRuns(std::vector<HistoryRun> runs);
    const std::vector<HistoryRun>& Runs() const { return m_runs; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<HistoryRun> m_runs;
};

class CHistoryDlg : public QDialog {
    Q_OBJECT
public:
    // The runs of folder in the history at historyPath.
    CHistoryDlg(std::string historyPath, std::string folder, QWidget* pParent = nullptr);

    // Runs once the dialog's event loop turns, in place of a person, and must end the dialog.
    static CHook<void(CHistoryDlg&)>& ModalDriverHook();
    int DoModal();

    // Reads the folder's runs again.
    void Reload();
    // The type whose lines the chart shows; empty for every type together.
    void ChooseType(const std::string& type);
    // Removes the selected runs from the history, once the user agrees.
    void OnRemove();

    const CHistoryModel& Model() const { return m_model; }
    QTableView& Table() const { return *m_pTable; }
    CHistoryChart& Chart() const { return *m_pChart; }
    QComboBox& TypeChoice() const { return *m_pTypes; }
    QPushButton& RemoveButton() const { return *m_pRemove; }
    QString StateText() const;

private:
    void FillTypes();
    void ShowChart();
    void ShowSelection();

    std::string m_historyPath;
    std::string m_folder;
    CHistoryModel m_model;
    QLabel* m_pState = nullptr;
    QTableView* m_pTable = nullptr;
    QComboBox* m_pTypes = nullptr;
    CHistoryChart* m_pChart = nullptr;
    QPushButton* m_pRemove = nullptr;
};
