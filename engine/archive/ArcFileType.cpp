/*
 * Sets a file kind's signature and accepted versions, the written version being the highest, and
 * defines the shared kinds; the journal list alone spans two versions, 8 and 9.
 */
#include "engine/archive/ArcFileType.h"

void CArcFileType::Init(DWORD dwSignature, DWORD dwVersion)
{
    InitRange(dwSignature, dwVersion, dwVersion);
}

void CArcFileType::InitRange(DWORD dwSignature, DWORD dwVersion, DWORD dwLowest)
{
    m_dwSignature = dwSignature;
    m_dwVersion = dwVersion;
    m_dwLowest = dwLowest;
    m_dwHighest = dwVersion;
}

CArcFileType g_arcTypeJournalList(0, 9, 8);
CArcFileType g_arcTypeVan(ArcSignature('M', 'V', 'a', 'n'), 15);
CArcFileType g_arcTypeComputer(ArcSignature('C', 'o', 'm', 'p'), 9);
CArcFileType g_arcTypeRuleSet(ArcSignature('R', 'u', 'l', 'e'), 5);
