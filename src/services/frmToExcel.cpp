/*
 * Builds the export dialog, fills its column chooser from a source grid and writes the chosen
 * columns to a workbook. instance() keeps one live window through a guarded pointer and builds a
 * new one once the old one is unloaded; each window deletes itself when closed. Config or Show
 * records the source grid and its data generation with holdGrid, and To_Execl refuses to write if
 * either has changed since. In the chooser, row 0 holds the headers and row 1 one mark per column:
 * a click marks, a double-click clears, and only marked columns are written.
 */
#include "services/frmToExcel.h"

#include "services/ExcelSheetWriter.h"
#include "services/GridServices.h"
#include "services/WindowServices.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/PlatformError.h"
#include "platform/excel/RangeNom.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NoCancelButton.h"
#include "platform/ui/Shell.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <vector>

namespace {

// Guarded pointer: it becomes null once the window deletes itself, so instance() then builds a new
// one.
QPointer<frmToExcel> g_form;

const QString Mark = QStringLiteral("√");

} // namespace

frmToExcel &frmToExcel::instance()
{
    // A window that was closed but not yet deleted (m_unloaded set) counts as gone, so a fresh one
    // replaces it.
    if (!g_form || g_form->m_unloaded) {
        // Owned by the main window when there is one; it deletes itself when it is closed.
        g_form = new frmToExcel(plat::MdiMainWindow::instance());
        g_form->Form_Load();
    }
    return *g_form;
}

bool frmToExcel::isLoaded() { return g_form && !g_form->m_unloaded; }

frmToExcel::frmToExcel(QWidget *parent)
    : QDialog(parent)
{
    // Closing deletes the window, which nulls g_form; together with m_unloaded this makes every
    // close an unload.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    resize(560, 440);
    // 退出 is no cancel button: Esc would lose the path and titles typed.
    plat::NoCancelButton::install(this);

    auto *layout = new QVBoxLayout(this);
    auto makeLabel = [this](int i, const QString &caption) {
        Label1[i] = new QLabel(caption, this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    };
    for (int i = 0; i < 3; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    makeLabel(0, QStringLiteral("Excel文件路径和名称"));
    makeLabel(1, QStringLiteral("文档标题"));
    makeLabel(2, QStringLiteral("工作表名称"));

    Command1 = new QToolButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    layout->addWidget(Label1[0]);
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(0);
    pathRow->addWidget(Text1[0]);
    pathRow->addWidget(Command1);
    layout->addLayout(pathRow);
    for (int i = 1; i < 3; ++i) {
        auto *row = new QHBoxLayout;
        row->addWidget(Label1[i]);
        row->addWidget(Text1[i], 1);
        layout->addLayout(row);
    }

    Check1 = new QCheckBox(QStringLiteral("输出时启动Microsoft Excel程序"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    layout->addWidget(Check1);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    auto *frameLayout = new QVBoxLayout(Shape1);
    Grid1 = new plat::GridWidget(Shape1);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    plat::GridStore &chooser = Grid1->store();
    // Two rows: the fixed header row 0 and the mark row 1, with no fixed columns; Config sets the
    // column count later.
    chooser.setRows(2);
    chooser.setFixedRows(1);
    chooser.setFixedCols(0);
    // A header's click marks its column as the mark row's does.
    Grid1->setHeaderClick(plat::GridWidget::HeaderClick::Column);
    frameLayout->addWidget(Grid1);
    layout->addWidget(Shape1, 1);

    Command2 = new QPushButton(QStringLiteral("确定"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("退出"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    // Enter in a box does not press a button by itself.
    Command2->setAutoDefault(false);
    Command3->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral("提示: 打“√”表示要输出的列，双击可取消选择。"));
    layout->addWidget(StatusBar1);

    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Grid1, &plat::GridWidget::clicked, this, [this] { Grid1_Click(); });
    connect(Grid1, &plat::GridWidget::doubleClicked, this, [this] { Grid1_DblClick(); });
}

void frmToExcel::Form_Load() { CenterInMdi(this); }

void frmToExcel::Show(bool modal)
{
    // Records the grid as it is at the moment of showing, so a hand-filled Grid is checked against
    // this state at OK.
    holdGrid();
    if (modal) {
        // Returns after the window has closed; with delete-on-close the object may be gone, so
        // nothing here touches it afterwards.
        plat::Modal::exec(*this);
        return;
    }
    show();
    raise();
    activateWindow();
}

void frmToExcel::holdGrid()
{
    m_heldGrid = Grid.data();
    // With no grid, generation 0 is stored; To_Execl refuses a null grid before it compares
    // generations.
    m_heldGeneration = Grid ? Grid->dataGeneration() : 0;
}

void frmToExcel::Unload()
{
    m_unloaded = true;
    close();
}

void frmToExcel::closeEvent(QCloseEvent *event)
{
    // Closed is unloaded: the window deletes itself and the next use loads a fresh one.
    m_unloaded = true;
    event->accept();
}

// Escape goes through QDialog::reject; sending it to close() runs closeEvent, so the window is
// unloaded and deleted rather than only hidden.
void frmToExcel::reject() { close(); }

void frmToExcel::showTrappedError(int number, const QString &description)
{
    // Example: number 9 with the description "x" shows "9 x", with the information icon and the
    // executable's name as the title.
    plat::MsgBox::show(QString::number(number) + u' ' + description, plat::mb::Information, plat::AppInfo::exeName());
}

// Each step may throw plat::PlatformError; the error is shown and the rest of the configuration is
// skipped, leaving the boxes as they were.
void frmToExcel::Config(plat::GridStore &MGrid, const QString &TableName, const QString &title)
{
    try {
        Grid = &MGrid;
        holdGrid();
        plat::GridStore &chooser = Grid1->store();
        chooser.setCols(MGrid.cols());
        for (int c = 0; c < MGrid.cols(); ++c) {
            chooser.setTextMatrix(0, c, MGrid.textMatrix(0, c));
            chooser.setFixedAlignment(c, MGrid.fixedAlignment(c));
            chooser.setTextMatrix(1, c, Mark);
            chooser.setColWidth(c, MGrid.colWidth(c));
        }
        // A group header over a different sub-header reads "A(B)".
        if (MGrid.fixedRows() == 2) {
            for (int c = 0; c < MGrid.cols(); ++c) {
                const QString header = chooser.textMatrix(0, c);
                const QString sub = MGrid.textMatrix(1, c);
                // Compared after trimming: the header "销售" over the sub-header "数量" becomes
                // "销售(数量)", while "合计" over " 合计" stays "合计".
                if (header.trimmed() != sub.trimmed())
                    chooser.setTextMatrix(0, c, header + u'(' + sub + u')');
            }
        }
        // Widths are fitted before the columns with empty headers are set to 0, so those columns
        // keep width 0 after the fit.
        AutoFitGridColumns(chooser, *this);
        for (int c = 0; c < chooser.cols(); ++c) {
            // A column without a header is hidden and unmarked, so To_Execl leaves it out of the
            // workbook.
            if (chooser.textMatrix(0, c).isEmpty()) {
                chooser.setColWidth(c, 0);
                chooser.setTextMatrix(1, c, QString());
            }
        }
        Text1[1]->setText(title);
        Text1[2]->setText(TableName);
    } catch (const plat::PlatformError &e) {
        showTrappedError(e.number(), e.description());
    }
}

void frmToExcel::Grid1_Click()
{
    plat::GridStore &chooser = Grid1->store();
    const int c = chooser.col();
    // A current column outside the chooser's columns, such as -1, is ignored.
    if (c < 0 || c >= chooser.cols())
        return;
    chooser.setTextMatrix(1, c, Mark);
    chooser.setColAlignment(c, 4);
}

void frmToExcel::Grid1_DblClick()
{
    plat::GridStore &chooser = Grid1->store();
    const int c = chooser.col();
    if (c < 0 || c >= chooser.cols())
        return;
    // Clearing the mark is what excludes the column: To_Execl keeps only columns whose row 1 is
    // not empty.
    chooser.setTextMatrix(1, c, QString());
}

void frmToExcel::Command1_Click() { BrowseForFile(); }

void frmToExcel::BrowseForFile()
{
    try {
        // Only workbooks of the current format can be written, so the dialog offers those.
        const QString name = plat::FileDialog::getSaveFileName(this, QString(), plat::AppInfo::programDir(),
            QStringLiteral("Excel Flie *.xlsx (*.xlsx);;All flie *.* (*)"));
        // A cancelled dialog returns an empty name, leaving the path already typed in place.
        if (!name.isEmpty())
            Text1[0]->setText(name);
    } catch (const plat::PlatformError &e) {
        showTrappedError(e.number(), e.description());
    }
}

void frmToExcel::Command2_Click()
{
    // Both the title and the sheet name are required here; the path is checked inside To_Execl.
    if (Text1[2]->text().isEmpty() || Text1[1]->text().isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请输入标题内容"));
        return;
    }
    // Grid converts to a null pointer once the source grid has been destroyed, and To_Execl
    // reports that. On success the window is unloaded and deletes itself.
    if (To_Execl(Grid, Text1[1]->text(), Text1[2]->text())) {
        Unload();
        return;
    }
    // Shows the reason To_Execl stored, after a fixed prefix.
    plat::MsgBox::show(QStringLiteral("输出到Execl失败: ") + m_errorDescription, plat::mb::Information);
}

void frmToExcel::Command3_Click() { Unload(); }

QString frmToExcel::RangeNom(int C, int J) { return xlsx::RangeNom(C, J); }

bool frmToExcel::To_Execl(plat::GridStore *Grid, const QString &Caption, const QString &ExName)
{
    Q_UNUSED(Caption);
    Q_UNUSED(ExName);
    // Cleared first, so a reason left by an earlier failed attempt is never reported for this one.
    m_errorDescription.clear();
    const QString path = Text1[0]->text();
    if (path.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请确定输出的文件名"), plat::mb::OkOnly, plat::AppInfo::exeName());
        return false;
    }
    try {
        // Both refusals throw into the handler below, so they reach the caller as a false return
        // with a description.
        if (!Grid)
            throw plat::PlatformError(plat::err::Spreadsheet, QStringLiteral("要输出的表格已不存在"));
        // The chooser's columns and the subtitle belong to the listing handed over; a new run or sort
        // since would be written under them.
        if (Grid != m_heldGrid || Grid->dataGeneration() != m_heldGeneration)
            throw plat::PlatformError(plat::err::Spreadsheet, QStringLiteral("报表已重新统计，请重新输出"));
        // The boxes and m_tag are read at this moment, so edits made after Config are what gets
        // written.
        ExcelSheetRequest request;
        request.path = path;
        request.title = Text1[1]->text();
        request.subtitle = m_tag;
        request.sheetName = Text1[2]->text();
        request.today = plat::Clock::today();
        const plat::GridStore &chooser = Grid1->store();
        // Columns are pushed in ascending order; for example, marks on 0, 2 and 3 give {0, 2, 3}.
        for (int c = 0; c < Grid->cols(); ++c) {
            if (!chooser.textMatrix(1, c).isEmpty())
                request.columns.push_back(c);
        }
        ExcelSheetWriter::write(*Grid, request);
    } catch (const plat::PlatformError &e) {
        m_errorDescription = e.description();
        return false;
    } catch (const std::exception &e) {
        // The text of what() is decoded from the local 8-bit encoding.
        m_errorDescription = QString::fromLocal8Bit(e.what());
        return false;
    }
    // The saved workbook opens in the desktop's spreadsheet program; the box of this window says when it cannot.
    if (Check1->isChecked())
        plat::Shell::openWrittenWorkbook(path, plat::mb::Information, plat::AppInfo::title());
    // Reached only after a successful write, whether or not the workbook could then be opened.
    return true;
}
