#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class AlegereAn;
class LucrareDetaliu;
namespace kit {
class GardaModificari;
class ListaCarduri;
}

// The inspectorate's works of one school year: the list on the left, the chosen work's
// detail on the right, new works and copies. Its embedders own the year and give a new panel
// for another one.
class MruLucrariPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruLucrariPanel)
public:
    struct Intrari
    {
        int idAn = 0;
        QString anEticheta;
        bool doarCitire = false;
        std::optional<int> idAnCurent;
        QString anCurentEticheta;
        std::optional<int> idLucrareInitiala;
        std::function<void(int idAn, int idLucrare)> deschideInAltAn;
    };
    struct Stare
    {
        QList<QJsonObject> lucrari;
        int totalUnitati = 0;
        bool incarca = true;
        QString eroare;
        std::optional<int> selectat;
        int generatie = 0;
        int tabUrmator = 0;
        QString cautare;
        bool murdar = false;
    };

    // The inputs of a year chosen in an inspectorate service's year strip; a copy made into
    // another year reaches `deschideInAltAn` once the panel that asked has returned, and
    // only while `ecran` lives.
    static Intrari intrariAn(const AlegereAn &an, QObject *ecran,
                             std::function<void(int idAn, int idLucrare)> deschideInAltAn);

    explicit MruLucrariPanel(Intrari intrari, QWidget *parent = nullptr);
    ~MruLucrariPanel() override;

    const Stare &stare() const { return m_stare; }
    LucrareDetaliu *detaliu() const;
    kit::ListaCarduri *lista() const { return m_lista; }
    // The leave guard: yes when nothing the works hold is unsaved, or the user drops it (the
    // columns with their own question, the work's name and message with the common one).
    // Embedders ask it before a year change, a reload or leaving the works.
    QCoro::Task<bool> poatePleca();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // "Coloane nesalvate": yes drops the column edits.
    QCoro::Task<bool> _intrebareColoane();
    QCoro::Task<> _incarca(std::optional<int> selecteaza);
    QCoro::Task<> _alege(int id);
    QCoro::Task<> _lucrareNoua();
    QCoro::Task<> _duplica();
    std::optional<QJsonObject> _selectata() const;
    void _redeseneaza();
    void _randuri();
    void _dreapta();

    Intrari m_intrari;
    Stare m_stare;
    bool m_primaAfisare = true;
    int m_cerere = 0;
    QPointer<LucrareDetaliu> m_detaliu;
    QString m_cheieDetaliu;
    kit::GardaModificari *m_gardaColoane = nullptr;

    QWidget *m_incarcare = nullptr;
    QWidget *m_eroare = nullptr;
    QLabel *m_textEroare = nullptr;
    QWidget *m_continut = nullptr;
    QFrame *m_arhivare = nullptr;
    QLabel *m_textArhivare = nullptr;
    QLineEdit *m_cauta = nullptr;
    QProgressBar *m_linie = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QVBoxLayout *m_dreaptaLayout = nullptr;
    QLabel *m_mesajDreapta = nullptr;
};

// A new work in a year, or a copy of one: name, message and the columns of an older work.
class LucrareNouaDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LucrareNouaDialog)
public:
    struct Rezultat
    {
        int idLucrare = 0;
        int idModel = 0;
    };

    LucrareNouaDialog(int idAn, const QString &anEticheta, std::optional<QJsonObject> sursa, bool inAcelasiAn,
                      QWidget *parent = nullptr);
    ~LucrareNouaDialog() override;

    std::optional<Rezultat> rezultat() const { return m_rezultat; }
    bool ocupat() const { return m_ocupat; }
    bool modeleIncarcate() const { return m_modele.has_value(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> _incarcaModele();
    QCoro::Task<> _creeaza();
    void _redeseneaza();

    int m_idAn;
    std::optional<QJsonObject> m_sursa;
    std::optional<QList<QJsonObject>> m_modele;
    int m_model = 0;
    int m_modelInitial = 0;   // with the name and message as they opened: what a change is against
    QString m_numeInitial;
    QString m_mesajInitial;
    bool m_ocupat = false;
    bool m_incarcat = false;
    std::optional<Rezultat> m_rezultat;

    QLineEdit *m_nume = nullptr;
    QLabel *m_contor = nullptr;
    QPlainTextEdit *m_mesaj = nullptr;
    QProgressBar *m_linieModele = nullptr;
    QComboBox *m_modeleCombo = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_creeaza = nullptr;
};
