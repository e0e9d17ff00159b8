#pragma once
// The lists of hubs and external media converters (TfmSpSwitch,
// TfmSpNMConvertor): the component list of their kind, whose modules sit in
// housings instead of PCs, with the command that takes a module out again.

#include "catalogue/ComponentList.h"

namespace network {

// The kind of a network module list (27, 28); nullptr for any other code.
const catalogue::ComponentKind* deviceKind(int componentKind);

class DeviceList final : public catalogue::ComponentList {
    Q_OBJECT
public:
    DeviceList(const app::Services& services, const catalogue::ComponentKind& kind, QObject* parent = nullptr);
    ~DeviceList() override;

    // OpenList. These lists are never opened for choosing a module.
    void open(int key);

    // "Расформ.": the current module leaves its housing.
    void disband();

    bool currentInHousing() const;
};

} // namespace network
