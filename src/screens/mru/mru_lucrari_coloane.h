#pragma once

#include "core/lucrari/structura_lucrare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/loc_focus.h"

#include <QDialog>
#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// A work's columns: edited locally and saved whole while the work is a draft; once frozen,
// listed, with values still appended to the value lists.
class TabColoane final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabColoane)
public:
    TabColoane(int idLucrare, std::function<void(bool)> onMurdar, std::function<void()> onSalvat,
               QWidget *parent = nullptr);
    ~TabColoane() override;

    bool incarca() const { return m_incarca; }
    bool murdar() const { return m_murdar; }
    bool salveaza() const { return m_salveaza; }
    const QList<lucrari::ColEdit> &coloane() const { return m_coloane; }
    const std::optional<QJsonObject> &structura() const { return m_structura; }
    // A dropped row: the column at `din` goes to `la`, counted in the list without it.
    void mutaColoana(int din, int la);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> _incarca();
    QCoro::Task<> _salveaza();
    QCoro::Task<> _stergeColoana(int pozitie);
    QCoro::Task<> _editeazaValori(quint64 cheie);
    QCoro::Task<> _adaugaValori(QJsonObject coloana);
    void _aplica(const QJsonObject &structura);
    void _seteazaMurdar(bool murdar);
    void _adauga();
    void _schimbat();
    void _redeseneaza();
    void _deseneaza();
    void _bara();
    void _stareBara();
    QWidget *_inghetat();
    QWidget *_editor();
    QWidget *_randEditabil(int pozitie);

    int m_idLucrare;
    std::function<void(bool)> m_onMurdar;
    std::function<void()> m_onSalvat;
    std::optional<QJsonObject> m_structura;
    bool m_incarca = true;
    QString m_eroare;
    QList<lucrari::ColEdit> m_coloane;
    bool m_murdar = false;
    bool m_salveaza = false;
    bool m_primaAfisare = true;
    int m_cerere = 0;

    QVBoxLayout *m_loc = nullptr;
    QPushButton *m_adauga = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveazaBtn = nullptr;
    QLabel *m_nesalvate = nullptr;
    kit::LocFocus m_locFocus;
};

// A value list written whole (edit mode) or extended (add mode, with the values already there).
class ValoriDialog final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ValoriDialog)
public:
    ValoriDialog(const QString &titlu, const QStringList &initiale, std::optional<QStringList> existente,
                 QWidget *parent = nullptr);
    ~ValoriDialog() override;

    lucrari::ValoriNormalizate _valori() const;
    std::optional<QStringList> rezultat() const { return m_rezultat; }

private:
    void _redeseneaza();

    std::optional<QStringList> m_existente;
    std::optional<QStringList> m_rezultat;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_contor = nullptr;
    QPushButton *m_gata = nullptr;
};
