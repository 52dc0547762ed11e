#pragma once

#include "screens/meniu/meniu_etichete.h"

#include <QVariant>
#include <QWidget>

#include <functional>

class AnScolarNotifier;
class QLabel;
class QVBoxLayout;

// One group of module entries opened from the main menu: "isj" for the inspectorate
// group, any other name for the school's administration group.
class MeniuGrupScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeniuGrupScreen)
public:
    struct Deps
    {
        AnScolarNotifier *ani = nullptr;                                    // anScolarProvider() when empty
        std::function<void(const QString &, const QVariant &)> push;        // the router's push() when empty
        std::function<void(std::function<QWidget *(QWidget *)>)> pushPage;  // the router's pushPage() when empty
        std::function<void()> back;                                         // the router's pop() when empty
        // The screens opened directly; the real ones when empty.
        std::function<QWidget *(int idAnScolar, QWidget *parent)> macheteMinister;
        std::function<QWidget *(QWidget *parent)> ajpis;
        std::function<QWidget *(QWidget *parent)> acteComenzi;
        std::function<QWidget *(QWidget *parent)> clopotel;
        MeniuEtichete etichete;
    };

    explicit MeniuGrupScreen(QString grup, QWidget *parent = nullptr);
    MeniuGrupScreen(QString grup, Deps deps, QWidget *parent);
    ~MeniuGrupScreen() override;

    const QString &grup() const { return m_grup; }
    bool esteIsj() const { return m_grup == u"isj"; }
    void setEtichete(MeniuEtichete etichete);

private:
    void _rebuild();

    QString m_grup;
    AnScolarNotifier &m_ani;
    Deps m_deps;
    QLabel *m_titlu = nullptr;
    QWidget *m_corp = nullptr;
    QVBoxLayout *m_coloana = nullptr;
};
