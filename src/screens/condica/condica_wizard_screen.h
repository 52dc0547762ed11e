#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
namespace kit {
class ButonInterval;
class GardaModificari;
}

// The three steps of a fill: several of the book's teachers, one period or separate days,
// and one fill kind with an optional document number and remark. One press of the final
// button is one operation; the count written goes out by `salvat` before the page pops.
class WizardCompletareScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WizardCompletareScreen)
public:
    WizardCompletareScreen(int idAnScolar, QList<QJsonObject> cadre, QWidget *parent = nullptr);
    ~WizardCompletareScreen() override;

    int pas() const { return m_pas; }
    bool _potContinua() const;
    const QStringList &alesi() const { return m_alesi; }
    const QList<QDate> &zile() const { return m_zile; }
    void adaugaZi(QDate zi);
    void setPerioada(QDate de, QDate pana);
    QCoro::Task<> _salveaza();

Q_SIGNALS:
    void salvat(int n);

private:
    void _deseneaza();
    void _deseneazaCadre();
    void _deseneazaZile();
    void _mergi(int pas);

    int m_idAn;
    QList<QJsonObject> m_cadre;
    int m_pas = 0;
    bool m_salvare = false;
    QStringList m_alesi;
    QString m_cautare;
    QString m_mod = QStringLiteral("perioada");
    std::optional<std::pair<QDate, QDate>> m_perioada;
    QList<QDate> m_zile;
    QString m_tip = QStringLiteral("invoire");

    QList<QLabel *> m_marcaje;
    QList<QLabel *> m_discuri;
    QStackedWidget *m_continut;
    QLineEdit *m_cauta;
    QPushButton *m_toate;
    QLabel *m_nrAlesi;
    QListWidget *m_lista;
    QPushButton *m_modPerioada;
    QPushButton *m_modZile;
    kit::ButonInterval *m_alegePerioada;
    QWidget *m_boxZile;
    QLabel *m_nrZile;
    QWidget *m_chipuriZile;
    QList<QPushButton *> m_chipuriTip;
    QLineEdit *m_nrDocument;
    QPlainTextEdit *m_observatie;
    QLabel *m_rezumat;
    QPushButton *m_inapoi;
    QPushButton *m_continua;
    QPushButton *m_salveaza;
    kit::GardaModificari *m_garda = nullptr;
};
