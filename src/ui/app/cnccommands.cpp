// The main window's machining commands: the CNC definition, the machine and tool lists and the
// program output.
#include "MainF.h"

#include "cnc/CncDefF.h"
#include "cnc/CncOutF.h"
#include "cnc/ListEditF.h"
#include "cnc/generator.h"
#include "common/keyfilters.h"
#include "common/numbers.h"
#include "settings/registry.h"
#include "settings/settings.h"

#include <QAction>
#include <QTextDocument>

// The CNC commands need a computed job: each time the menu opens they follow the listing, and
// a computation or a change of the job sets them too, so that the shortcut never makes a program
// of results the window no longer shows.
void TMainForm::mnuObrabeniPopup()
{
    FollowResults();
}

void TMainForm::FollowResults()
{
    const bool computed = !RichEdit1->document()->isEmpty() && HasResults();
    for (QAction *a : {aDefinice, aStroje, aNastroje, aGenerovat}) a->setEnabled(computed);
}

void TMainForm::aDefiniceExecute()
{
    const CncDefinitionResult r = EditCncDefinition(this, m_dialogs, Document.Definition,
                                                    [this](int context) { ShowHelp(context); });
    Document.Definition = r.Definition; // Storno keeps what was typed as well
    if (r.Accepted) Document.Changed = true;
}

void TMainForm::aStrojeExecute()
{
    EditList(this, m_dialogs, TListEditForm::Machines);
}
void TMainForm::aNastrojeExecute()
{
    EditList(this, m_dialogs, TListEditForm::Tools);
}

void TMainForm::aGenerovatExecute()
{
    if (!HasResults()) return; // the command is disabled then; a direct call makes nothing either
    const GeneratorInput in =
        ProgramInput(Document, Results, Settings().SaveDist, DecimalSeparator());
    CncOutputCommand(this, m_dialogs, in, m_cncOutput, registry::DefaultPath(),
                     Settings().ExtEditor);
}
