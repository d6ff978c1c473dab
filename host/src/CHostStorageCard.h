// CHostStorageCard: takes the device's storage-card folder out of fs/ and puts it back, as a card would.
#pragma once

#include <string>

namespace qmr::host {

// A card taken out waits in <device>/card-out/<folder> until it is put back. Watchers of the platform's
// change notifications see the folder go and come as they would see a real card.
class CHostStorageCard {
public:
    // The SD card profile's folder (HKLM\System\StorageManager\Profiles\SDMemory, "Folder"), else
    // "Storagecard".
    static std::wstring DefaultFolder();
    // Moves \folder (a folder of the unit's root) out of fs/; false with a reason.
    static bool Remove(const std::wstring& folder, std::string& error);
    // Moves a card taken out back into fs/ under the name it had; false with a reason.
    static bool Insert(const std::wstring& folder, std::string& error);
    // Puts back every card still out (a run that stopped with a card out); returns how many.
    static int InsertAll();
};

} // namespace qmr::host
