// Either kind of journal node carried out from a van (ChangeTree.h and
// ChangeLeaf.h give what each does).
#pragma once

class CChangeExecContext;
class CNNode;
class COpenItem;
class CProgressStep;

void ExecuteChangeFromVan(CNNode &node, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent);
// The INI merge: a node of a journal applied from its source tree.
void ExecuteChangeDirect(CNNode &node, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent,
                         COpenItem *pTargetParent);
