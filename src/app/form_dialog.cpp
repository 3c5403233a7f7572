// The generic form dialog (see form_dialog.h).
#include "app/form_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/form.h"

namespace dvp::app {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

FormDialog::FormDialog(Form& form, QWidget* parent) : QDialog(parent), m_form(form) {
    setObjectName(q(form.name()));
    build();
    refresh();
}

// Returns null for a name that build() did not create, so refresh() skips any control added to the
// form after the dialog was built.
QWidget* FormDialog::widget(const std::string& name) const {
    auto it = m_widgets.find(name);
    return it == m_widgets.end() ? nullptr : it->second;
}

// Walks the form's controls in their order, so a frame or tab set must come before the controls
// placed in it; a control whose parent has no layout yet goes into the dialog's main layout.
void FormDialog::build() {
    auto* main = new QVBoxLayout(this);
    // The layout each container's controls go into, by the container's name ("" the dialog).
    std::map<std::string, QVBoxLayout*> containers{{"", main}};
    // One right-aligned row of buttons per parent, made at that parent's first button; the leading
    // stretch pushes the buttons to the right edge.
    std::map<std::string, QHBoxLayout*> buttonRows;
    auto containerOf = [&](const std::string& parent) {
        auto it = containers.find(parent);
        return it == containers.end() ? main : it->second;
    };
    // The label just added, kept so that a text or combo box directly after it in the same parent
    // can share its row.
    QLabel* pendingLabel = nullptr;
    std::string pendingParent;
    for (const Control& c : m_form.controls()) {
        QVBoxLayout* into = containerOf(c.parent);
        QWidget* w = nullptr;
        // Copied because every slot lambda below captures it by value and outlives this loop.
        const std::string name = c.name;
        switch (c.kind) {
        case ControlKind::Frame: {
            auto* box = new QGroupBox(q(c.caption), this);
            auto* lay = new QVBoxLayout(box);
            containers[name] = lay;
            into->addWidget(box);
            w = box;
            break;
        }
        case ControlKind::Tabs: {
            auto* tabs = new QTabWidget(this);
            for (size_t i = 0; i < c.items.size(); ++i) {
                auto* page = new QWidget(tabs);
                // Each page's layout is keyed "name:index", so a child whose parent is "opts:0"
                // lands on the first page of the tab set "opts".
                containers[name + ":" + std::to_string(i)] = new QVBoxLayout(page);
                tabs->addTab(page, q(c.items[i]));
            }
            connect(tabs, &QTabWidget::currentChanged, this,
                    [this, name](int i) { edited(name, std::to_string(i)); });
            into->addWidget(tabs);
            w = tabs;
            break;
        }
        case ControlKind::Label: {
            auto* l = new QLabel(q(c.caption), this);
            l->setWordWrap(true);
            into->addWidget(l);
            w = l;
            break;
        }
        case ControlKind::TextBox: {
            if (c.multiLine) {
                auto* e = new QPlainTextEdit(this);
                connect(e, &QPlainTextEdit::textChanged, this,
                        [this, name, e] { edited(name, e->toPlainText().toStdString()); });
                w = e;
            } else {
                auto* e = new QLineEdit(this);
                if (c.password)
                    e->setEchoMode(QLineEdit::Password);
                // textEdited fires only for the user's typing, not for setText in refresh().
                connect(e, &QLineEdit::textEdited, this,
                        [this, name](const QString& t) { edited(name, t.toStdString()); });
                w = e;
            }
            break;
        }
        case ControlKind::ComboBox: {
            auto* e = new QComboBox(this);
            e->setEditable(c.editable);
            connect(e, &QComboBox::currentTextChanged, this,
                    [this, name](const QString& t) { edited(name, t.toStdString()); });
            w = e;
            break;
        }
        case ControlKind::CheckBox: {
            auto* e = new QCheckBox(q(c.caption), this);
            connect(e, &QCheckBox::clicked, this,
                    [this, name](bool on) { edited(name, on ? "1" : "0"); });
            into->addWidget(e);
            w = e;
            break;
        }
        case ControlKind::Option: {
            auto* e = new QRadioButton(q(c.caption), this);
            // The form, not Qt, decides which option is checked; a click only reports "1" and
            // refresh() then shows the form's choice.
            e->setAutoExclusive(false);
            connect(e, &QRadioButton::clicked, this, [this, name](bool) { edited(name, "1"); });
            into->addWidget(e);
            w = e;
            break;
        }
        case ControlKind::ListBox: {
            auto* e = new QListWidget(this);
            e->setMinimumSize(460, 220);
            connect(e, &QListWidget::currentRowChanged, this,
                    [this, name](int row) { edited(name, std::to_string(row)); });
            connect(e, &QListWidget::itemDoubleClicked, this,
                    [this, name] { m_form.doubleClick(name), refresh(); });
            w = e;
            break;
        }
        case ControlKind::Grid: {
            auto* e = new QTableWidget(this);
            e->setEditTriggers(QAbstractItemView::NoEditTriggers);
            e->setSelectionBehavior(QAbstractItemView::SelectRows);
            connect(e, &QTableWidget::currentCellChanged, this,
                    [this, name](int row) { edited(name, std::to_string(row)); });
            w = e;
            break;
        }
        case ControlKind::Picture: {
            auto* l = new QLabel(this);
            l->setMinimumSize(120, 90);
            l->setFrameShape(QFrame::Box);
            into->addWidget(l);
            w = l;
            break;
        }
        case ControlKind::Button: {
            auto* b = new QPushButton(q(c.caption), this);
            connect(b, &QPushButton::clicked, this, [this, name] { pressed(name); });
            // A reference into the map, so the row made here is stored for the parent's next
            // buttons.
            QHBoxLayout*& row = buttonRows[c.parent];
            if (!row) {
                row = new QHBoxLayout;
                row->addStretch(1);
                into->addLayout(row);
            }
            row->addWidget(b);
            w = b;
            break;
        }
        }
        w->setObjectName(q(name));
        if (!c.toolTip.empty())
            w->setToolTip(q(c.toolTip));
        m_widgets[name] = w;
        // A caption followed by the box it names shares a row with it.
        const bool input = c.kind == ControlKind::TextBox || c.kind == ControlKind::ComboBox;
        // Text, combo, list and grid widgets were not placed in the switch; they are placed here.
        // For a Label "Name:" followed by a TextBox with the same parent, the label is taken out
        // and put back beside the box in one row, with the box getting the spare width.
        if (input && pendingLabel && pendingParent == c.parent) {
            into->removeWidget(pendingLabel);
            auto* row = new QHBoxLayout;
            row->addWidget(pendingLabel);
            row->addWidget(w, 1);
            into->addLayout(row);
        } else if (input || c.kind == ControlKind::ListBox || c.kind == ControlKind::Grid) {
            into->addWidget(w);
        }
        // Cleared after any other control, so a label pairs only with the control right after it.
        pendingLabel = c.kind == ControlKind::Label ? static_cast<QLabel*>(w) : nullptr;
        pendingParent = c.parent;
    }
}

// Brings the widgets in line with the form; a closed form ends the dialog with the form's result
// instead.
void FormDialog::refresh() {
    if (!m_form.isOpen()) {
        if (isVisible())
            done(m_form.result() == FormResult::Accepted ? Accepted : Rejected);
        return;
    }
    // Nothing to do when this revision is already shown; this also ends the edited() → refresh()
    // round trip after the form changes nothing.
    if (m_shown == m_form.revision())
        return;
    m_shown = m_form.revision();
    // Set while widgets are filled, so the signals their setters raise are ignored by edited().
    m_refreshing = true;
    setWindowTitle(q(m_form.caption()));
    for (const Control& c : m_form.controls()) {
        QWidget* w = widget(c.name);
        if (!w)
            continue;
        w->setEnabled(c.enabled);
        w->setVisible(c.visible);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Setting only a changed text keeps the caret where the user is typing.
            if (e->text() != q(c.text))
                e->setText(q(c.text));
        } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
            if (e->toPlainText() != q(c.text))
                e->setPlainText(q(c.text));
        } else if (auto* e = qobject_cast<QComboBox*>(w)) {
            QStringList items;
            for (const std::string& i : c.items)
                items << q(i);
            QStringList now;
            for (int i = 0; i < e->count(); ++i)
                now << e->itemText(i);
            // Items are rebuilt only when they differ, so an unchanged list keeps its current
            // entry.
            if (now != items) {
                e->clear();
                e->addItems(items);
            }
            e->setCurrentText(q(c.text));
        } else if (auto* e = qobject_cast<QCheckBox*>(w)) {
            e->setText(q(c.caption));
            e->setChecked(c.checked);
        } else if (auto* e = qobject_cast<QRadioButton*>(w)) {
            e->setText(q(c.caption));
            e->setChecked(c.checked);
        } else if (auto* e = qobject_cast<QListWidget*>(w)) {
            QStringList items;
            for (const std::string& i : c.items)
                items << q(i);
            QStringList now;
            for (int i = 0; i < e->count(); ++i)
                now << e->item(i)->text();
            if (now != items) {
                e->clear();
                e->addItems(items);
            }
            e->setCurrentRow(c.listIndex);
        } else if (auto* e = qobject_cast<QTableWidget*>(w)) {
            // With a header row the first row of cells becomes the column headers: 3 cell rows
            // give 2 table rows, and cell row 1 goes to table row 0. The max with 0 covers a
            // header row with no cells at all.
            const int rows = static_cast<int>(c.cells.size()) - (c.headerRow ? 1 : 0);
            int cols = 0;
            // The column count is the widest cell row, so shorter rows leave their last cells
            // empty.
            for (const auto& r : c.cells)
                cols = std::max(cols, static_cast<int>(r.size()));
            e->setRowCount(std::max(rows, 0));
            e->setColumnCount(cols);
            for (size_t r = 0; r < c.cells.size(); ++r)
                for (size_t k = 0; k < c.cells[r].size(); ++k) {
                    if (c.headerRow && r == 0)
                        e->setHorizontalHeaderItem(static_cast<int>(k),
                                                   new QTableWidgetItem(q(c.cells[r][k])));
                    else
                        e->setItem(static_cast<int>(r) - (c.headerRow ? 1 : 0), static_cast<int>(k),
                                   new QTableWidgetItem(q(c.cells[r][k])));
                }
        } else if (auto* e = qobject_cast<QTabWidget*>(w)) {
            e->setCurrentIndex(c.listIndex);
        } else if (auto* e = qobject_cast<QPushButton*>(w)) {
            e->setText(q(c.caption));
        } else if (auto* e = qobject_cast<QGroupBox*>(w)) {
            e->setTitle(q(c.caption));
        } else if (auto* e = qobject_cast<QLabel*>(w)) {
            // Both Label and Picture controls are QLabels: a Label shows its caption, a Picture
            // shows its text.
            if (m_form.find(c.name)->kind == ControlKind::Label)
                e->setText(q(c.caption));
            else
                e->setText(q(c.text));
        }
    }
    m_refreshing = false;
}

// Each user edit goes to the form, and the refresh shows whatever the form changed in reply.
void FormDialog::edited(const std::string& name, const std::string& value) {
    if (m_refreshing)
        return;
    m_form.edit(name, value);
    refresh();
}

// The form's button handler runs first; if it closed the form, the refresh ends the dialog.
void FormDialog::pressed(const std::string& name) {
    m_form.press(name);
    refresh();
}

void FormDialog::reject() {
    // Esc or the close box: the form's cancel handler runs first.
    if (m_form.isOpen())
        m_form.cancel();
    QDialog::reject();
}

} // namespace dvp::app
