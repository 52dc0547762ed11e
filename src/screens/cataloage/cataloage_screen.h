#pragma once

#include "core/cataloage/cataloage_logic.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace kit {
class ListaCarduri;
}

// The secretariat's generated class catalogues of the selected year: the classes, the
// pupils of the one picked, whether its stored PDF is there and up to date, the generation
// of both printed variants (A4, then A3) and their download. The operations are public so
// that tests drive them as the buttons do.
class CataloageScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CataloageScreen)
public:
    explicit CataloageScreen(QWidget *parent = nullptr);
    ~CataloageScreen() override;

    struct Stare
    {
        QJsonArray clase;
        QJsonArray elevi;
        std::optional<QJsonObject> selectata;
        bool loadingClase = true;
        bool loadingElevi = false;
        bool busy = false;
        bool checking = false;
        QString busyMessage;
        cataloage::StarePdf pdf;
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _loadClase();
    QCoro::Task<> _selectClasa(QJsonObject clasa);
    QCoro::Task<> _checkPdfStatus();
    QCoro::Task<bool> _doGenereaza(std::optional<QString> format);
    QCoro::Task<> _genereazaTot();
    // Both formats, A4 then A3, with the screen busy; the message says how it went.
    QCoro::Task<cataloage::Mesaj> _genereazaFormate();
    // Asks whether to regenerate a catalogue that is up to date; accepted on "Regenerează".
    QCoro::Task<int> _showRegenerateDialog();
    QCoro::Task<> _vizualizeazaPdf(std::optional<QString> format);
    void _deschideSimultan();

Q_SIGNALS:
    void claseIncarcate();
    void eleviIncarcati();
    void stareCitita();
    void generat();
    void vizualizat();
    void mesaj(const QString &text);

private:
    void _snack(const QString &text, cataloage::Culoare culoare);
    void _deseneaza();
    QString _numeClasa() const;
    int _idAn() const;

    Stare m_stare;
    quint64 m_cerereClasa = 0;

    QStackedWidget *m_claseStack = nullptr;
    QLabel *m_titluClase = nullptr;
    kit::ListaCarduri *m_listaClase = nullptr;
    QStackedWidget *m_eleviStack = nullptr;
    QLabel *m_titluElevi = nullptr;
    kit::ListaCarduri *m_listaElevi = nullptr;
    QWidget *m_cardClasa = nullptr;
    QLabel *m_numeClasa = nullptr;
    QLabel *m_liniaElevi = nullptr;
    QLabel *m_stareText = nullptr;
    QLabel *m_stareIcon = nullptr;
    QWidget *m_stareInel = nullptr;
    QLabel *m_stareData = nullptr;
    QPushButton *m_genereaza = nullptr;
    QPushButton *m_vizA4 = nullptr;
    QPushButton *m_vizA3 = nullptr;
    QWidget *m_overlay = nullptr;
    QLabel *m_busyText = nullptr;
};
