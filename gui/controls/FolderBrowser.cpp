#include "gui/controls/FolderBrowser.h"

#include "gui/ui/DialogIds.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// Absolute and without "." or "..", so that neither ever turns up as a folder of the tree.
// QDir::cleanPath keeps a ".." that climbs above the root; above the root is the root.
QString CleanFolderPath(const QString& path) {
    QString clean = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
    const qsizetype rootEnd = clean.indexOf(QLatin1Char('/')) + 1;  // after "/" or "C:/"
    while (clean.mid(rootEnd, 2) == QLatin1String("..") &&
           (clean.size() == rootEnd + 2 || clean[rootEnd + 2] == QLatin1Char('/'))) {
        clean.remove(rootEnd, clean.size() == rootEnd + 2 ? 2 : 3);
    }
    return clean;
}

}  // namespace

// The tree holds folders of the file system and nothing else, so kReturnOnlyFsDirs always
// holds and the status line is always there: no flag changes what the dialog does.
CFolderBrowser::CFolderBrowser(const QString& initialFolder, [[maybe_unused]] unsigned flags,
                               QWidget* parent)
    : m_strInitialFolder(initialFolder), m_pParent(parent) {}

CFolderBrowser::~CFolderBrowser() { delete m_pDialog; }

CHook<void(CFolderBrowser&)>& CFolderBrowser::ModalDriverHook() {
    static CHook<void(CFolderBrowser&)> hook;
    return hook;
}

QString CFolderBrowser::ShortenForStatus(const QString& path) {
    // Counted in characters, not UTF-16 units, so a cut never splits a character.
    const QList<uint> chars = path.toUcs4();
    if (chars.size() <= kStatusLimit) return path;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.data()), kStatusLimit) +
           QStringLiteral("...");
}

int CFolderBrowser::DoModal() {
    m_strSelectedFolder = m_strInitialFolder;
    BuildDialog();
    OnInitialized();

    if (auto driver = ModalDriverHook().Get()) {
        QTimer::singleShot(0, m_pDialog, [this, driver] { driver(*this); });
    }
    QTimer::singleShot(0, m_pDialog, [this] { RevealSelection(); });
    const int result = m_pDialog->exec();
    const QModelIndex current = m_pTree->currentIndex();
    const QString chosen = current.isValid() ? m_pModel->filePath(current) : QString();
    delete m_pDialog;
    m_pModel = nullptr;
    m_pTree = nullptr;
    m_pStatus = nullptr;
    m_pOk = nullptr;

    if (result != QDialog::Accepted || !IsFolder(chosen)) return IDCANCEL;
    m_strSelectedFolder = QDir::toNativeSeparators(QDir::cleanPath(chosen));
    return IDOK;
}

void CFolderBrowser::BuildDialog() {
    delete m_pDialog;
    m_pDialog = new QDialog(m_pParent);
    m_pDialog->setWindowTitle(QStringLiteral("Browse for Folder"));
    m_pDialog->setObjectName(QStringLiteral("folderBrowser"));

    auto* title = new QLabel(QStringLiteral("Current Selected:"), m_pDialog);
    title->setObjectName(QStringLiteral("title"));
    m_pStatus = new QLabel(m_pDialog);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setTextFormat(Qt::PlainText);

    m_pModel = new QFileSystemModel(m_pDialog);
    // Folders only: files can never be chosen, and hidden folders stay out of the way as in
    // a desktop's own picker.
    m_pModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_pModel->setReadOnly(true);
    m_pModel->setRootPath(QString());

    m_pTree = new QTreeView(m_pDialog);
    m_pTree->setObjectName(QStringLiteral("tree"));
    m_pTree->setModel(m_pModel);
    m_pTree->setHeaderHidden(true);
    for (int column = 1; column < m_pModel->columnCount(); ++column) {
        m_pTree->hideColumn(column);
    }
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         Qt::Horizontal, m_pDialog);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    m_pOk->setEnabled(false);
    QObject::connect(buttons, &QDialogButtonBox::accepted, m_pDialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_pDialog, &QDialog::reject);
    QObject::connect(m_pTree->selectionModel(), &QItemSelectionModel::currentChanged, m_pDialog,
                     [this] { OnCurrentChanged(); });
    // The tree fills in and sorts in the background, so the rows above the selection may only
    // arrive after it was selected: it is brought into view again until the user takes over.
    auto reveal = [this] {
        if (m_bRevealPending) RevealSelection();
    };
    QObject::connect(m_pModel, &QFileSystemModel::directoryLoaded, m_pDialog, reveal);
    QObject::connect(m_pModel, &QAbstractItemModel::layoutChanged, m_pDialog, reveal);
    auto userTakesOver = [this] { m_bRevealPending = false; };
    QObject::connect(m_pTree, &QAbstractItemView::pressed, m_pDialog, userTakesOver);
    QObject::connect(m_pTree->verticalScrollBar(), &QAbstractSlider::actionTriggered, m_pDialog,
                     userTakesOver);

    auto* layout = new QVBoxLayout(m_pDialog);
    layout->addWidget(title);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pTree, 1);
    layout->addWidget(buttons);
    m_pDialog->resize(320, 380);
}

void CFolderBrowser::SetSelection(const QString& path) {
    if (!m_pTree) return;
    if (path.isEmpty()) {
        m_bRevealPending = false;
        m_pTree->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = m_pModel->index(CleanFolderPath(path));
    if (!index.isValid()) return;
    m_bSelecting = true;
    m_pTree->setCurrentIndex(index);
    m_bSelecting = false;
    m_bRevealPending = true;
    RevealSelection();
}

void CFolderBrowser::RevealSelection() {
    const QModelIndex current = m_pTree->currentIndex();
    if (current.isValid()) m_pTree->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void CFolderBrowser::SetStatusText(const QString& text) {
    if (m_pStatus) m_pStatus->setText(text);
}

void CFolderBrowser::OnInitialized() {
    SetSelection(m_strInitialFolder);
    SetStatusText(ShortenForStatus(m_strInitialFolder));
}

void CFolderBrowser::OnSelChanged(const QString& path) {
    m_strSelectedFolder = path;
    SetStatusText(ShortenForStatus(m_strSelectedFolder));
}

void CFolderBrowser::OnCurrentChanged() {
    const QModelIndex current = m_pTree->currentIndex();
    const QString path = current.isValid() ? m_pModel->filePath(current) : QString();
    m_pOk->setEnabled(IsFolder(path));
    if (!m_bSelecting) m_bRevealPending = false;  // moved by the keyboard
    OnSelChanged(path.isEmpty() ? path : QDir::toNativeSeparators(path));
}
