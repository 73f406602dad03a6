// Until the snapshot nodes are here: the rule context's node-facing half,
// never called by these tests (they do not evaluate rules).
#include "RuleContext.h"

#include <stdlib.h>

bool CRuleContext::IsSubtree() const { abort(); }
const CString &CRuleContext::GetPath() { abort(); }
LPCSTR CRuleContext::GetName() const { abort(); }
