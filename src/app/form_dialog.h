// The generic dialog of a form: it lays the form's controls out (frames as group boxes, tab
// pages as tabs, a caption beside the box it names, buttons in a row) and binds each widget to
// its control by name. Every change goes to the form, which runs its handler; the widgets then
// show the form's controls again. It adds no logic of its own.
#pragma once

#include <QDialog>

#include <map>
#include <string>

class QWidget;

namespace dvp {
class Form;
}

namespace dvp::app {

class FormDialog : public QDialog {
    Q_OBJECT
public:
    FormDialog(Form& form, QWidget* parent = nullptr);

    // The widget of a control, by its name (tests).
    QWidget* widget(const std::string& name) const;
    // Shows the form's controls again, and closes the dialog when the form has closed.
    virtual void refresh();

protected:
    void reject() override;

private:
    void build();
    void edited(const std::string& name, const std::string& value);
    void pressed(const std::string& name);

    Form& m_form;
    std::map<std::string, QWidget*> m_widgets;
    unsigned m_shown = ~0u;
    bool m_refreshing = false;
};

} // namespace dvp::app
