// Temporary: node access of the rule context until the snapshot nodes are merged.
#include "RuleContext.h"
bool CRuleContext::IsSubtree() const { return false; }
const CString &CRuleContext::GetPath() { return m_strPath; }
LPCSTR CRuleContext::GetName() const { return ""; }
