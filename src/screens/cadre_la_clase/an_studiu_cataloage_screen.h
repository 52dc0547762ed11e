#pragma once

#include "core/cataloage/catalog_ordine_logic.h"
#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
struct RandCard;
}

// The uniformising dialog: a tick and a value per repeated header field, precompleted with the
// value most catalogues hold; gives the ticked fields only. The screen hands over the write,
// which runs with the dialog open.
class DialogUniformizare final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogUniformizare)
public:
    DialogUniformizare(const QJsonObject &campuri, int nrCataloage, QWidget *parent);

    QJsonObject valori() const;
    void bifeaza(const QString &cheie, bool bifat);
    QLineEdit *camp(const QString &cheie) const;
    QPushButton *butonAplica() const { return m_aplica; }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void _actualizeaza();

    struct Rand
    {
        QString cheie;
        QCheckBox *bifa;
        QLineEdit *text;
    };
    QList<Rand> m_randuri;
    QPushButton *m_aplica = nullptr;
};

// The secretariat's catalogues of the selected year, one card a class: generate a missing
// one, set the year of study, block the form tutor's editing, open the editor; for all at
// once block or unblock, fill missing years from the class names and uniformise the headers.
class AnStudiuCataloageScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnStudiuCataloageScreen)
public:
    explicit AnStudiuCataloageScreen(QWidget *parent = nullptr);

    struct Stare
    {
        QList<QJsonObject> randuri;
        bool loading = false;
        bool nivelScriibil = true;
        bool blocareDisponibila = true;
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _load();
    QCoro::Task<> _setNivel(QJsonObject rand, int nivel);
    QCoro::Task<> _setBlocare(QJsonObject rand, bool blocat);
    QCoro::Task<> _genereaza(QJsonObject rand);
    QCoro::Task<> _blocareToate(bool blocat);
    QCoro::Task<> _auto();
    QCoro::Task<> _uniformizeaza();
    QCoro::Task<> _deschideEditor(int id, QString titlu);
    int _idAn() const;
    kit::ListaCarduri *lista() const { return m_lista; }

Q_SIGNALS:
    void incarcat();
    void mesaj(const QString &text);

private:
    void _msg(const catalog_ordine::Mesaj &mesaj);
    void _eroare(const std::exception &e);
    void _deseneaza();
    void _titlu();
    // The bands above the table: built once, their state shown by `_arataBenzi`.
    void _buildBenzi(QVBoxLayout *l);
    void _arataBenzi();
    kit::RandCard _card(const QJsonObject &rand) const;
    void _actiune(int rand, const QString &cheie);
    // The years of study as a menu under the pointer; the chosen one is written.
    void _alegeAn(int rand);
    void _deschideRand(int rand);
    void _porneste(QCoro::Task<> task);

    Stare m_stare;
    quint64 m_cerere = 0;
    QLabel *m_titlu = nullptr;
    QToolButton *m_reincarca = nullptr;
    QLabel *m_faraAn = nullptr;
    QWidget *m_pagina = nullptr;
    QPushButton *m_auto = nullptr;
    QLabel *m_faraNivel = nullptr;
    QFrame *m_bandaBlocare = nullptr;
    QLabel *m_iconBlocare = nullptr;
    QLabel *m_textBlocare = nullptr;
    QPushButton *m_blocheaza = nullptr;
    QPushButton *m_deblocheaza = nullptr;
    QProgressBar *m_progres = nullptr;
    QLabel *m_faraClase = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};
