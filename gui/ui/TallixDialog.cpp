#include "gui/ui/TallixDialog.h"

#include "gui/ui/DataExchange.h"
#include "gui/ui/NativeSystemMenu.h"
#include "gui/ui/Profile.h"
#include "gui/ui/Resources.h"
#include "gui/ui/ScreenFit.h"
#include "gui/ui/StaticIcon.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstring>

namespace {

// Faces of the templates and the installed faces with the same metrics that stand in for them.
QStringList FontFamiliesFor(const QString& face) {
    QStringList families{face};
    if (face.compare("Times New Roman", Qt::CaseInsensitive) == 0) {
        families << "Liberation Serif"
                 << "Tinos"
                 << "Nimbus Roman"
                 << "serif";
    } else if (face.compare("SimSun", Qt::CaseInsensitive) == 0) {
        families << "WenQuanYi Zen Hei"
                 << "Noto Sans CJK SC"
                 << "Droid Sans Fallback";
    }
    return families;
}

Qt::Alignment TextAlignment(unsigned style) {
    Qt::Alignment align = (style & CS_RIGHT)    ? Qt::AlignRight
                          : (style & CS_CENTER) ? Qt::AlignHCenter
                                                : Qt::AlignLeft;
    return align | ((style & CS_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop);
}

bool IsBackdrop(const QWidget* pWidget) {
    return qobject_cast<const QGroupBox*>(pWidget) != nullptr ||
           pWidget->property("tallixSeparator").toBool();
}

// The properties a bound control takes over from the template's widget, when it has them.
constexpr const char* kInheritedProperties[] = {
    "text",      "title",        "alignment",       "frameShape", "frameShadow",
    "lineWidth", "autoDefault",  "default",         "checkable",  "checked",
    "editable",  "insertPolicy", "maxVisibleItems", "wordWrap",
};

// What is typed into an editable box stays exactly as typed: Qt's default completer would
// finish the text from the list, and while it is installed the end of editing also replaces
// the text by an item that equals it apart from case.
void KeepTypedText(QComboBox& combo) {
    combo.setInsertPolicy(QComboBox::NoInsert);
    if (combo.isEditable()) combo.setCompleter(nullptr);
}

}  // namespace

CTallixDialog::CTallixDialog(const DialogTemplate& dialogTemplate, QWidget* pParent)
    : QDialog(pParent), m_template(dialogTemplate) {
    Qt::WindowFlags flags = (pParent ? Qt::Dialog : Qt::Window) | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::CustomizeWindowHint;
    if (m_template.bMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (m_template.bResizable) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setWindowTitle(QString::fromUtf8(m_template.pszCaption));
    setFont(MakeDialogFont(m_template.pszFontFace, m_template.nPointSize));

    // Dialog units the classic way: the average width of the 52 letters, rounded, and the
    // height of a line of the dialog's font.
    QFontMetrics metrics(font());
    const int nLetters =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_nAvgCharWidth = (nLetters / 26 + 1) / 2;
    m_nCharHeight = metrics.height();
}

CTallixDialog::~CTallixDialog() = default;

QFont CTallixDialog::MakeDialogFont(const char* pszFace, int nPointSize) {
    QFont font;
    font.setFamilies(FontFamiliesFor(QString::fromUtf8(pszFace)));
    font.setPointSize(nPointSize);
    return font;
}

QRect CTallixDialog::MapDialogRect(const QRect& r) const {
    auto px = [this](int dlu) { return (dlu * m_nAvgCharWidth + 2) / 4; };
    auto py = [this](int dlu) { return (dlu * m_nCharHeight + 4) / 8; };
    return QRect(px(r.x()), py(r.y()), px(r.width()), py(r.height()));
}

bool CTallixDialog::Create() {
    m_bEnded = false;
    if (!m_bCreated) {
        m_bCreated = true;
        const QSize templateSize = MapDialogRect(QRect(0, 0, m_template.cx, m_template.cy)).size();
        if (m_template.bResizable) {
            // A template larger than the screen at this scale opens at the largest size that
            // fits; its controls follow their anchors below the template's size too.
            const QSize room = AvailableArea().marginsRemoved(FrameMargins()).size();
            const QSize least = room.isValid() ? templateSize.boundedTo(room) : templateSize;
            setMinimumSize(least);
            resize(least);
        } else {
            setFixedSize(templateSize);
        }
        QButtonGroup* pRadioGroup = nullptr;
        QWidget* pPendingBuddyLabel = nullptr;
        for (const ControlTemplate& control : m_template.controls) {
            QWidget* pWidget = CreateControl(control);
            if (control.kind == ControlKind::RadioButton) {
                if (!pRadioGroup || (control.nStyle & CS_GROUP))
                    pRadioGroup = new QButtonGroup(this);
                pRadioGroup->addButton(static_cast<QRadioButton*>(pWidget));
            } else {
                pRadioGroup = nullptr;
            }
            // A mnemonic of a label moves the focus to the control after it.
            if (pPendingBuddyLabel && !qobject_cast<QLabel*>(pWidget)) {
                static_cast<QLabel*>(pPendingBuddyLabel)->setBuddy(pWidget);
                pPendingBuddyLabel = nullptr;
            }
            if (control.kind == ControlKind::Static && control.pszText &&
                !(control.nStyle & CS_NOPREFIX) && std::strchr(control.pszText, '&')) {
                pPendingBuddyLabel = pWidget;
            }
            m_tabOrder.push_back(pWidget);
            if (control.nId != -1) m_controls[control.nId] = pWidget;
            if (control.kind == ControlKind::DefPushButton) m_nDefaultId = control.nId;
            ConnectClicks(control.nId, pWidget);
        }
        // Frames and separators lie behind the controls they surround and take no clicks.
        for (QWidget* pWidget : m_tabOrder) {
            if (IsBackdrop(pWidget)) pWidget->lower();
        }
        RebuildTabOrder();
        // True asks for the focus on the first control that takes it; false means the
        // dialog has placed the focus itself.
        if (OnInitDialog()) {
            for (QWidget* pWidget : m_tabOrder) {
                if (pWidget->focusPolicy() != Qt::NoFocus && pWidget->isEnabled()) {
                    pWidget->setFocus();
                    break;
                }
            }
        }
        // After OnInitDialog, which binds the dialog's own controls in the template's places.
        NameControls();
        // The anchors work from the places the controls have at the template's size, after
        // OnInitDialog has made its own adjustments.
        if (m_template.bResizable) {
            m_templateSize = templateSize;
            for (QWidget* pWidget : m_tabOrder) m_templateRects.push_back(pWidget->geometry());
            RestorePlacement();
            ApplyAnchors();
        }
    }
    // OnInitDialog may already have ended the dialog.
    if (!m_bEnded) show();
    return true;
}

QString CTallixDialog::SpokenCaption(const QString& caption) {
    QString spoken = caption;
    spoken.remove(QRegularExpression(QStringLiteral("\\(&[^)]\\)")));
    spoken.replace(QLatin1String("&&"), QLatin1String("\x01"));
    spoken.remove(QLatin1Char('&'));
    spoken.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    spoken = spoken.trimmed();
    if (spoken.endsWith(QLatin1Char(':'))) spoken.chop(1);
    return spoken.trimmed();
}

void CTallixDialog::NameControls() {
    QString label;  // the text of the label just before, for the control it labels
    for (std::size_t i = 0; i < m_tabOrder.size() && i < m_template.controls.size(); ++i) {
        const ControlTemplate& control = m_template.controls[i];
        QWidget* pWidget = m_tabOrder[i];
        if (IsBackdrop(pWidget)) continue;
        // A static text without a number labels the control after it; a field with a frame
        // shows a value, which its label names.
        const bool bLabel = control.kind == ControlKind::Static && control.nId == -1 &&
                            !(control.nStyle & CS_SUNKEN);
        QString name;
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget)) {
            // A button's own name is its caption without the '&', and follows the caption
            // as it changes; only a mnemonic in brackets would be read out.
            if (SpokenCaption(pButton->text()) != QString(pButton->text()).remove('&'))
                name = pButton->text();
        } else if (bLabel) {
            name = QString::fromUtf8(control.pszText ? control.pszText : "");
        } else if (control.kind != ControlKind::Static || (control.nStyle & CS_SUNKEN)) {
            name = label;
        }
        if (pWidget->accessibleName().isEmpty() && !name.isEmpty())
            pWidget->setAccessibleName(SpokenCaption(name));
        label = bLabel ? QString::fromUtf8(control.pszText ? control.pszText : "") : QString();
    }
}

QWidget* CTallixDialog::CreateControl(const ControlTemplate& c) {
    const QString text = c.pszText ? QString::fromUtf8(c.pszText) : QString();
    QWidget* pWidget = nullptr;
    QRect rect = MapDialogRect(QRect(c.x, c.y, c.cx, c.cy));
    switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* pButton = new QPushButton(text, this);
            pButton->setAutoDefault(false);
            pButton->setDefault(c.kind == ControlKind::DefPushButton);
            pWidget = pButton;
            break;
        }
        case ControlKind::CheckBox:
            pWidget = new QCheckBox(text, this);
            break;
        case ControlKind::RadioButton:
            pWidget = new QRadioButton(text, this);
            break;
        case ControlKind::GroupBox:
            pWidget = new QGroupBox(text, this);
            pWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
            pWidget->setFocusPolicy(Qt::NoFocus);
            break;
        case ControlKind::EtchedLine: {
            auto* pLine = new QFrame(this);
            pLine->setFrameShape(QFrame::HLine);
            pLine->setFrameShadow(QFrame::Sunken);
            pLine->setProperty("tallixSeparator", true);
            rect.setHeight(2);
            pWidget = pLine;
            break;
        }
        case ControlKind::Static: {
            auto* pLabel = new QLabel(this);
            // '&' marks a mnemonic only once the label has a buddy (set in Create).
            pLabel->setTextFormat(Qt::PlainText);
            pLabel->setText(text);
            pLabel->setAlignment(TextAlignment(c.nStyle));
            // A dialog's static text breaks at its words where the template leaves room for
            // a second line; a one-line text keeps to its line.
            pLabel->setWordWrap(rect.height() >= 2 * m_nCharHeight);
            if (c.nStyle & CS_SUNKEN) {
                pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                pLabel->setLineWidth(1);
            }
            pWidget = pLabel;
            break;
        }
        case ControlKind::Icon: {
            auto* pLabel = new QLabel(this);
            pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (c.nIconId) SetStaticIcon(*pLabel, LoadIconResource(c.nIconId));
            // A static icon takes the size of its icon, as the classic control does.
            rect.setSize(rect.size().expandedTo(QSize(32, 32)));
            pWidget = pLabel;
            break;
        }
        case ControlKind::ComboDropDown:
        case ControlKind::ComboDropList: {
            auto* pCombo = new QComboBox(this);
            pCombo->setEditable(c.kind == ControlKind::ComboDropDown);
            KeepTypedText(*pCombo);
            for (const char* pszItem : c.items) pCombo->addItem(QString::fromUtf8(pszItem));
            // The template's height is that of the dropped list; the closed box is one line.
            const int nBoxHeight = pCombo->sizeHint().height();
            const int nItemHeight = QFontMetrics(font()).height() + 2;
            pCombo->setMaxVisibleItems(std::max(1, (rect.height() - nBoxHeight) / nItemHeight));
            rect.setHeight(nBoxHeight);
            pWidget = pCombo;
            break;
        }
        case ControlKind::Edit: {
            auto* pEdit = new QLineEdit(text, this);
            pEdit->setFrame((c.nStyle & CS_BORDER) != 0);
            pWidget = pEdit;
            break;
        }
        case ControlKind::ListView: {
            auto* pView = new QTreeView(this);
            pView->setRootIsDecorated(false);
            pWidget = pView;
            break;
        }
    }
    pWidget->setGeometry(rect);
    pWidget->setEnabled(!(c.nStyle & CS_DISABLED));
    if (c.nId != -1) pWidget->setObjectName(QString::number(c.nId));
    return pWidget;
}

void CTallixDialog::ConnectClicks(int nId, QWidget* pWidget) {
    if (nId == -1) return;
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget)) {
        connect(pButton, &QAbstractButton::clicked, this, [this, nId] { ClickButton(nId); });
    }
}

void CTallixDialog::RebuildTabOrder() {
    QWidget* pPrevious = nullptr;
    for (QWidget* pWidget : m_tabOrder) {
        if (pWidget->focusPolicy() == Qt::NoFocus) continue;
        if (pPrevious) setTabOrder(pPrevious, pWidget);
        pPrevious = pWidget;
    }
}

void CTallixDialog::SubclassDlgItem(int nId, QWidget& control) {
    auto it = m_controls.find(nId);
    if (it == m_controls.end() || it->second == &control) return;
    QWidget* pOld = it->second;

    control.setParent(this);
    control.setGeometry(pOld->geometry());
    control.setEnabled(pOld->isEnabled());
    control.setObjectName(pOld->objectName());
    const QMetaObject* pFrom = pOld->metaObject();
    const QMetaObject* pTo = control.metaObject();
    for (const char* pszName : kInheritedProperties) {
        const int nFrom = pFrom->indexOfProperty(pszName);
        const int nTo = pTo->indexOfProperty(pszName);
        if (nFrom < 0 || nTo < 0 || !pTo->property(nTo).isWritable()) continue;
        pTo->property(nTo).write(&control, pFrom->property(nFrom).read(pOld));
    }
    auto* pOldCombo = qobject_cast<QComboBox*>(pOld);
    if (auto* pCombo = qobject_cast<QComboBox*>(&control); pCombo && pOldCombo) {
        pCombo->setEditable(pOldCombo->isEditable());
        KeepTypedText(*pCombo);
        for (int i = 0; i < pOldCombo->count(); ++i) pCombo->addItem(pOldCombo->itemText(i));
    }
    if (auto* pLabel = qobject_cast<QLabel*>(pOld); pLabel && !pLabel->pixmap().isNull()) {
        if (auto* pNewLabel = qobject_cast<QLabel*>(&control))
            pNewLabel->setPixmap(pLabel->pixmap());
    }
    for (QLabel* pLabel : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (pLabel->buddy() == pOld) pLabel->setBuddy(&control);
    }
    control.stackUnder(pOld);
    control.setVisible(!pOld->isHidden());

    std::replace(m_tabOrder.begin(), m_tabOrder.end(), pOld, &control);
    it->second = &control;
    delete pOld;
    ConnectClicks(nId, &control);
    RebuildTabOrder();
}

QWidget* CTallixDialog::GetDlgItem(int nId) const {
    auto it = m_controls.find(nId);
    return it == m_controls.end() ? nullptr : it->second;
}

void CTallixDialog::SetDlgItemText(int nId, const QString& text) {
    QWidget* pWidget = GetDlgItem(nId);
    if (!pWidget) return;
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget)) {
        pCombo->setEditText(text);
    } else if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget)) {
        pGroup->setTitle(text);
    } else {
        pWidget->setProperty("text", text);
    }
}

QString CTallixDialog::GetDlgItemText(int nId) const {
    QWidget* pWidget = GetDlgItem(nId);
    if (!pWidget) return {};
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget)) return pCombo->currentText();
    if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget)) return pGroup->title();
    return pWidget->property("text").toString();
}

int CTallixDialog::DoModal() {
    // Create() shows the window before exec() waits, and a window that is not modal when first
    // shown stays modeless: the owner would keep taking input behind the box.
    if (!isVisible()) setWindowModality(Qt::ApplicationModal);
    Create();
    if (m_bEnded) return result();
    return exec();
}

void CTallixDialog::EndDialog(int nResult) {
    m_bEnded = true;
    DestroyWindow();
    QDialog::done(nResult);
}

bool CTallixDialog::DestroyWindow() {
    for (auto& [nId, pTimer] : m_timers) pTimer->stop();
    SavePlacement();
    return true;
}

void CTallixDialog::RememberPlacement(const QString& section, const QString& key) {
    m_placementSection = section;
    m_placementKey = key;
}

void CTallixDialog::RestorePlacement() {
    if (m_placementSection.isEmpty()) return;
    const QByteArray saved =
        QByteArray::fromBase64(GetProfileString(m_placementSection, m_placementKey).toLatin1());
    // Qt moves a window saved on a screen that is gone back onto one that is there.
    if (!saved.isEmpty() && restoreGeometry(saved)) m_bCentred = true;
}

QRect CTallixDialog::AvailableArea() const {
    QScreen* pScreen = QGuiApplication::screenAt(frameGeometry().center());
    if (!pScreen) pScreen = screen();
    return pScreen ? pScreen->availableGeometry() : QRect();
}

QMargins CTallixDialog::FrameMargins(bool* pbKnown) const {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const bool bKnown = frame != client;
    if (pbKnown) *pbKnown = bKnown;
    if (!bKnown) return EstimatedFrameMargins(style()->pixelMetric(QStyle::PM_TitleBarHeight));
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

void CTallixDialog::FitIntoScreen() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QRect available = AvailableArea();
    if (!available.isValid()) return;
    const QMargins margins = FrameMargins();
    QSize client = size();
    if (m_template.bResizable) {
        // The template's size where the screen holds it, else the largest size it holds; a
        // guess of the frame that was too large is made good once the real frame is known.
        const QSize room = available.size().shrunkBy(margins);
        const QSize least =
            MapDialogRect(QRect(0, 0, m_template.cx, m_template.cy)).size().boundedTo(room);
        setMinimumSize(least);
        client = client.expandedTo(least).boundedTo(room);
        if (client != size()) resize(client);
    }
    const QRect frame(frameGeometry().topLeft(), client.grownBy(margins));
    const QRect fitted = FitFrameInto(frame, available, false);
    if (fitted.topLeft() != frame.topLeft()) move(fitted.topLeft());
}

void CTallixDialog::SavePlacement() {
    if (m_placementSection.isEmpty() || !m_bCreated) return;
    WriteProfileString(m_placementSection, m_placementKey,
                       QString::fromLatin1(saveGeometry().toBase64()));
}

void CTallixDialog::ApplyAnchors() {
    if (m_templateRects.size() != m_tabOrder.size()) return;
    const int nGrowX = width() - m_templateSize.width();
    const int nGrowY = height() - m_templateSize.height();
    for (std::size_t i = 0; i < m_tabOrder.size(); ++i) {
        const ControlAnchors& a = m_template.controls[i].anchors;
        const QRect& r = m_templateRects[i];
        // Each edge on its own, so that two controls whose edges share a share stay apart
        // by exactly the template's gap.
        const int nLeft = r.left() + nGrowX * a.left / 100;
        const int nRight = r.left() + r.width() + nGrowX * a.right / 100;
        const int nTop = r.top() + nGrowY * a.top / 100;
        const int nBottom = r.top() + r.height() + nGrowY * a.bottom / 100;
        m_tabOrder[i]->setGeometry(nLeft, nTop, nRight - nLeft, nBottom - nTop);
    }
}

void CTallixDialog::DragAcceptFiles() {
    setAcceptDrops(true);
    for (QLineEdit* pEdit : findChildren<QLineEdit*>()) pEdit->installEventFilter(this);
}

void CTallixDialog::OnDropFiles(const QStringList&) {}

namespace {

QStringList DroppedLocalPaths(const QMimeData* pData) {
    QStringList paths;
    if (!pData || !pData->hasUrls()) return paths;
    for (const QUrl& url : pData->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

bool CTallixDialog::HandleFileDrag(QEvent* pEvent) {
    const auto type = pEvent->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* pDrop = static_cast<QDropEvent*>(pEvent);
    const QStringList paths = DroppedLocalPaths(pDrop->mimeData());
    if (paths.isEmpty()) return false;
    pDrop->setDropAction(Qt::CopyAction);
    pDrop->accept();
    if (type == QEvent::Drop) OnDropFiles(paths);
    return true;
}

void CTallixDialog::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (!HandleFileDrag(pEvent)) QDialog::dragEnterEvent(pEvent);
}

void CTallixDialog::dragMoveEvent(QDragMoveEvent* pEvent) {
    if (!HandleFileDrag(pEvent)) QDialog::dragMoveEvent(pEvent);
}

void CTallixDialog::dropEvent(QDropEvent* pEvent) {
    if (!HandleFileDrag(pEvent)) QDialog::dropEvent(pEvent);
}

bool CTallixDialog::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (acceptDrops() && qobject_cast<QLineEdit*>(pWatched) && HandleFileDrag(pEvent)) return true;
    return QDialog::eventFilter(pWatched, pEvent);
}

void CTallixDialog::resizeEvent(QResizeEvent* pEvent) {
    QDialog::resizeEvent(pEvent);
    ApplyAnchors();
}

bool CTallixDialog::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(*this, bSaveAndValidate);
    DoDataExchange(dx);
    return true;
}

bool CTallixDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CTallixDialog::DoDataExchange(CDataExchange&) {}

void CTallixDialog::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void CTallixDialog::OnCancel() { EndDialog(IDCANCEL); }

void CTallixDialog::OnTimer(unsigned) {}

void CTallixDialog::OnSysCommand(unsigned nId, qintptr) {
    if ((nId & 0xFFF0) == SC_MINIMIZE) {
        showMinimized();
    } else if ((nId & 0xFFF0) == SC_CLOSE) {
        OnCancel();
    }
}

unsigned CTallixDialog::SetTimer(unsigned nId, int nElapseMs) {
    if (nId == 0) return 0;
    QTimer*& pTimer = m_timers[nId];
    if (!pTimer) {
        pTimer = new QTimer(this);
        connect(pTimer, &QTimer::timeout, this, [this, nId] { OnTimer(nId); });
    }
    pTimer->start(nElapseMs);
    return nId;
}

bool CTallixDialog::KillTimer(unsigned nId) {
    auto it = m_timers.find(nId);
    if (it == m_timers.end() || !it->second->isActive()) return false;
    it->second->stop();
    return true;
}

bool CTallixDialog::IsTimerRunning(unsigned nId) const {
    auto it = m_timers.find(nId);
    return it != m_timers.end() && it->second->isActive();
}

void CTallixDialog::MapClick(int nId, std::function<void()> handler) {
    m_clickHandlers[nId] = std::move(handler);
}

void CTallixDialog::ClickButton(int nId) {
    auto it = m_clickHandlers.find(nId);
    if (it != m_clickHandlers.end()) {
        it->second();
    } else if (nId == IDOK) {
        OnOK();
    } else if (nId == IDCANCEL) {
        OnCancel();
    }
}

void CTallixDialog::AppendSystemMenuSeparator() { m_systemMenuItems.emplace_back(0, QString()); }

void CTallixDialog::AppendSystemMenuItem(unsigned nCommand, const QString& text) {
    m_systemMenuItems.emplace_back(nCommand, text);
}

void CTallixDialog::accept() { OnOK(); }

void CTallixDialog::reject() { OnCancel(); }

void CTallixDialog::closeEvent(QCloseEvent* pEvent) {
    // The close box asks the dialog, which ends itself through EndDialog when it agrees.
    pEvent->ignore();
    OnCancel();
}

void CTallixDialog::keyPressEvent(QKeyEvent* pEvent) {
    const int nKey = pEvent->key();
    if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) &&
        pEvent->modifiers() == Qt::NoModifier) {
        // Enter presses the focused push button, or else the default button.
        auto* pFocused = qobject_cast<QPushButton*>(focusWidget());
        if (pFocused && pFocused->isEnabled()) {
            pFocused->click();
        } else if (auto* pDefault = qobject_cast<QAbstractButton*>(GetDlgItem(m_nDefaultId));
                   pDefault && pDefault->isEnabled()) {
            pDefault->click();
        } else if (m_nDefaultId == 0) {
            ClickButton(IDOK);
        }
        return;
    }
    if (nKey == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CTallixDialog::contextMenuEvent(QContextMenuEvent* pEvent) {
    if (m_bNativeSystemMenu) {
        QDialog::contextMenuEvent(pEvent);
        return;
    }
    QMenu menu(this);
    menu.addAction(tr("Minimize"), this, [this] { OnSysCommand(SC_MINIMIZE, 0); })
        ->setEnabled(m_template.bMinimizeBox);
    menu.addAction(tr("Close"), this, [this] { OnSysCommand(SC_CLOSE, 0); });
    for (const auto& [nCommand, text] : m_systemMenuItems) {
        if (nCommand == 0) {
            menu.addSeparator();
        } else {
            const unsigned nId = nCommand;
            menu.addAction(text, this, [this, nId] { OnSysCommand(nId, 0); });
        }
    }
    menu.exec(pEvent->globalPos());
}

void CTallixDialog::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    if (!m_bCentred) {
        m_bCentred = true;
        if (!m_systemMenuItems.empty()) {
            m_bNativeSystemMenu = AppendNativeSystemMenuItems(*this, m_systemMenuItems);
        }
        const QWidget* pOwner = parentWidget();
        const QRect area = pOwner     ? pOwner->window()->frameGeometry()
                           : screen() ? screen()->availableGeometry()
                                      : QRect();
        // The frame is centred, title bar and all.
        const QRect frame(QPoint(), size().grownBy(FrameMargins()));
        if (area.isValid()) move(area.center() - frame.center());
    }
    if (!m_bPlaced) {
        m_bPlaced = true;
        FitIntoScreen();
        FitOnceFramed();
    }
}

void CTallixDialog::FitOnceFramed() {
    // The window manager frames the window some time after it is shown, and tells of it
    // without moving the window, so the frame is looked for until it is there.
    constexpr int kLookMs = 50;
    constexpr int kLooks = 40;
    auto* pTimer = new QTimer(this);
    pTimer->setInterval(kLookMs);
    connect(pTimer, &QTimer::timeout, this, [this, pTimer, nLeft = kLooks]() mutable {
        bool bFrameKnown = false;
        FrameMargins(&bFrameKnown);
        if (bFrameKnown) FitIntoScreen();
        if (bFrameKnown || --nLeft == 0 || !isVisible()) pTimer->deleteLater();
    });
    pTimer->start();
}

bool CTallixDialog::nativeEvent(const QByteArray& eventType, void* pMessage, qintptr* pResult) {
    unsigned nCommand = 0;
    qintptr lParam = 0;
    if (m_bNativeSystemMenu && GetNativeSysCommand(eventType, pMessage, nCommand, lParam)) {
        // Our own items; the window manager's own commands keep their usual handling.
        for (const auto& [nItem, text] : m_systemMenuItems) {
            if (nItem != 0 && (nCommand & 0xFFF0) == (nItem & 0xFFF0)) {
                OnSysCommand(nCommand, lParam);
                *pResult = 0;
                return true;
            }
        }
    }
    return QDialog::nativeEvent(eventType, pMessage, pResult);
}
