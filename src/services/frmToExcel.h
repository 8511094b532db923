#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace plat {
class GridStore;
class GridWidget;
} // namespace plat

// The one window through which report windows write a grid into a sheet of a workbook. The caller
// either configures it (Config, then Show modeless) or fills the column chooser Grid1, Grid, Text1(1),
// Text1(2) and the Tag itself and shows it modal (OfferColumnsToExcel). OK writes the marked columns
// with To_Execl.
class frmToExcel : public QDialog
{
    Q_OBJECT

public:
    // The program's export window, loaded and centred on first use. After it was unloaded (OK, 退出 or
    // closing it) the next use loads a fresh one with empty boxes.
    static frmToExcel &instance();
    static bool isLoaded();

    // Offers every column of MGrid in the chooser (marked), with TableName as the sheet name and title as
    // the document title. The path box and Check1 keep what they hold.
    void Config(plat::GridStore &MGrid, const QString &TableName, const QString &title);
    // Shows the window modeless, or modal (then it returns when the window is closed, and the window may
    // be gone by then).
    void Show(bool modal = false);
    void Unload();

    // Writes the marked columns of Grid into the sheet named by Text1(2) of the workbook Text1(0), under the
    // title Text1(1) and the Tag. Caption and ExName are what OK passes; the boxes are what is written.
    // False when nothing was written (also for a grid changed since it was handed over);
    // lastErrorDescription() then tells why.
    bool To_Execl(plat::GridStore *Grid, const QString &Caption, const QString &ExName);
    static QString RangeNom(int C, int J);
    const QString &lastErrorDescription() const { return m_errorDescription; }

    // The subtitle written into A2.
    const QString &tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // The source grid; hand-filling callers set it before Show. It is let go when the grid is destroyed.
    // OK writes it only as it was when Config or Show handed it over: a grid listed anew since (a run,
    // a sort) is refused, as its chooser and subtitle describe the earlier listing.
    QPointer<plat::GridStore> Grid;

    std::array<QLabel *, 3> Label1 {};
    std::array<QLineEdit *, 3> Text1 {};
    QToolButton *Command1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QFrame *Shape1 = nullptr;
    plat::GridWidget *Grid1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the window as 退出 does, so it is never left hidden but loaded.
    void reject() override;

private:
    explicit frmToExcel(QWidget *parent);

    void Form_Load();
    void Command1_Click();
    void BrowseForFile();
    void Command2_Click();
    void Command3_Click();
    void Grid1_Click();
    void Grid1_DblClick();
    void showTrappedError(int number, const QString &description);

    // Records the source grid as it is now; OK writes it only while it is still so.
    void holdGrid();

    QString m_tag;
    QString m_errorDescription;
    // The grid handed by Config or Show and its dataGeneration then.
    const plat::GridStore *m_heldGrid = nullptr;
    quint64 m_heldGeneration = 0;
    bool m_unloaded = false;
};
