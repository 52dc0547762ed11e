#pragma once

#include "screens/diriginte/diriginte_ui.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The specialisation picker: the first ten that contain the search text, or the class's own.
namespace kit {
class ListaCarduri;
}

class DialogSpecializare final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogSpecializare)
public:
    DialogSpecializare(QList<QJsonObject> specializari, QWidget *parent);

    // After Accepted: the chosen entry; "id" 0 for the class's own.
    const QJsonObject &ales() const { return m_ales; }
    void cauta(const QString &text);

private:
    void _deseneaza();
    void _alege(const QJsonObject &ales);

    QList<QJsonObject> m_specializari;
    QJsonObject m_ales;
    QLineEdit *m_cautare;
    QList<QJsonObject> m_afisate;
    kit::ListaCarduri *m_lista;
    QLabel *m_notaPrimele;
};

// The remark's edit dialog: the text, the individual specialisation and the three markers.
class DialogMentiune final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogMentiune)
public:
    DialogMentiune(const QJsonObject &elev, QList<QJsonObject> specializari, QWidget *parent);

    QString text() const;
    void setText(const QString &text);
    std::optional<int> idSpecializare() const { return m_idSpec; }
    QString numeSpecializare() const { return m_numeSpec; }
    // The picker's outcome: nothing (closed), "id" 0 or absent (the class's), or an entry.
    void aplicaSpecializare(const std::optional<QJsonObject> &ales);
    void alegeSpecializare();

private:
    QCoro::Task<> _pickSpecializare();
    void _actualizeaza();

    QList<QJsonObject> m_specializari;
    std::optional<int> m_idSpec;
    QString m_numeSpec;
    QPlainTextEdit *m_text;
    QPushButton *m_caseta;
    QToolButton *m_sterge;
    QLabel *m_sageata;
    QList<std::pair<QString, QPushButton *>> m_chipuri;
    QPushButton *m_anuleazaFortarea;
};

// "Mențiuni": the form tutor's remark on each pupil, with the individual specialisation and
// the markers that force the pupil's situation.
class MentiuniTab final : public diriginte_ui::TabListaElevi
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MentiuniTab)
public:
    explicit MentiuniTab(QWidget *parent = nullptr);

    const QList<QJsonObject> &specializari() const { return m_specializari; }
    void editeaza(const QJsonObject &elev) override;

protected:
    QCoro::Task<QList<QJsonObject>> _citeste() override;
    QString _textEroare(const std::exception &e) const override;
    QString _textGol() const override { return QStringLiteral("Nu există elevi în clasă."); }
    QWidget *_antet(QWidget *parent) override;
    kit::RandCard _rand(const QJsonObject &elev) const override;

private:
    QList<QJsonObject> m_specializari;
};
