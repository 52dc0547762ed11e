#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class QWidget;

// Small labels the template and document screens share.
namespace contracte_ui {

// A plain-text label with its style sheet.
QLabel *eticheta(const QString &text, const QString &stil, QWidget *parent);
// A label holding one icon.
QLabel *iconita(const QString &nume, const QColor &culoare, int marime, QWidget *parent);
// A file extension's colour (pdf red, doc and docx blues, xls and xlsx greens, else grey).
QColor culoareExtensie(const QString &extensie);

// One line cut with an ellipsis at the label's width; the whole text in its tooltip.
class EtichetaTaiata final : public QLabel
{
public:
    EtichetaTaiata(const QString &text, const QString &stil, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
};

} // namespace contracte_ui
