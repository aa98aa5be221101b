/*
 * Plays a whole shopping session against the simulated store, set up from the input in one of
 * three ways: a profile file, a patch on the default profile, or a receipts file on disk. The
 * three ways meet in one routine that registers products, buys each in turn, answers the purchase
 * sheets and writes the state out as JSON. The store moves only when it is pumped with a later
 * time, so each step is followed by pumps. Profiles and patches that are refused never reach the
 * session.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/outside_json.h"
#include "fuzz/fuzz_targets.h"
#include "sdk/store/store_profile.h"
#include "sdk/store/store_sdk.h"

namespace fuzz {
namespace {

std::string receiptsPath() {
    const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    return (dir / ("tintoss-fuzz-receipts-" + std::to_string(::getpid()) + ".json")).string();
}

void removeReceipts(const std::string& path) {
    // The error code overload keeps a failed removal from throwing and ending the run.
    std::error_code ec;
    for (const char* suffix : {"", ".new", ".damaged"}) std::filesystem::remove(path + suffix, ec);
}

// What the game does with a store: registers its products, buys each, answers the sheets.
void playStore(sdk::StoreSdk& store) {
    std::vector<sdk::ProductDefinition> products = {{"inapp.100Coins", sdk::ProductType::Consumable},
                                                    {"inapp.removeads", sdk::ProductType::NonConsumable}};
    // The cap of 16 includes the two fixed products, so at most 14 come from the profile, however
    // many it lists. Their types alternate by position: the first is added at size 2 and is
    // consumable, the next at size 3 and is not.
    for (const auto& [id, sim] : store.profile().products)
        if (products.size() < 16) products.push_back({id, products.size() % 2 ? sdk::ProductType::NonConsumable : sdk::ProductType::Consumable});
    int reports = 0;
    sdk::StoreListener listener;
    listener.processPurchase = [&reports](const sdk::Product&) {
        // Reports alternate, Complete for the first and Pending for the second, so both answers
        // occur once there are two reports.
        return ++reports % 2 ? sdk::PurchaseProcessingResult::Complete : sdk::PurchaseProcessingResult::Pending;
    };
    store.initialize(products, std::move(listener));
    double now = 0.0;
    const auto settle = [&] {
        // The captured clock keeps growing between calls, so each settle moves the store on by
        // another 8000.
        for (int i = 0; i < 8; ++i) store.pump(now += 1000.0);
    };
    settle();
    bool buy = true;
    for (const sdk::ProductDefinition& p : products) {
        store.initiatePurchase(p.id);
        store.pump(now += 0.5);
        // Flips before it answers, so the first product's sheet gets false, the second true, and
        // so on. The short pump before it gives the purchase time to start without settling it.
        store.answerSheet(buy = !buy);
        settle();
    }
    store.products();
    store.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    sdk::toJson(store.profile()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void receiptsFile(std::string_view text) {
    static const std::string path = receiptsPath();
    removeReceipts(path);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    {
        // The receipts file is set before playStore initializes the store, and the scope destroys
        // the store before its files are removed.
        sdk::StoreSdk store;
        store.setReceiptsFile(path);
        playStore(store);
    }
    removeReceipts(path);
}

}  // namespace

// The first byte picks the reader: the --store-profile file, the driver's store_profile patch on
// the shipped profile, or the receipts file the store keeps in the data folder.
int StoreProfile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // A byte of 4 gives 1, the patch; 2, 5 and so on go to the receipts file.
    switch (data[0] % 3) {
        case 0: {
            const sdk::StoreProfileResult file = sdk::parseStoreProfile(text, "store.json");
            if (file.ok()) {
                sdk::StoreSdk store(*file.profile);
                playStore(store);
            }
            break;
        }
        case 1: {
            const engine::OutsideJson patch = engine::ParseOutsideJson(text);
            if (patch.ok() && patch.value.is_object()) {
                sdk::StoreSdk store;
                if (store.applyProfile(patch.value).empty()) playStore(store);
            }
            break;
        }
        default: receiptsFile(text); break;
    }
    return 0;
}

}  // namespace fuzz
