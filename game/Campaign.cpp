/*
 * Reads the campaign's hub reference and string table, from a file under the application path or
 * from an already parsed document. Any failure is logged at level 1 and returns false.
 */
#include "Campaign.h"

#include "KSystem.h"
#include "XLogManager.h"
#include "XXMLNode.h"

bool ReadCampaignDocument(const XXMLNode& root, Campaign& out)
{
    // Cleared first so that nothing from an earlier read survives into this one.
    out = Campaign{};
    try {
        out.hub = root.GetChild("hub")->text;
        out.strings.Load(*root.GetChild("strings"));
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Campaign refused: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool ReadCampaign(const std::string& file, Campaign& out)
{
    XXMLNode root;
    if (!root.Load(KSystem::AppRelativePath(file))) {
        XLogManager::Instance()->Log(1, "Campaign '" + file + "' could not be read or parsed");
        return false;
    }
    return ReadCampaignDocument(root, out);
}
