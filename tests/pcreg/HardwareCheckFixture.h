#pragma once
// The PC and the machine the hardware comparison tests look at.

#include "CompositionFixture.h"

#include "pcreg/HardwareCheck.h"

#include <tuple>

namespace composition_test {

// A PC with a processor, two memory modules and a disk; a machine that has
// the processor (with a serial), one of the modules, another disk and a
// network card.
struct HardwareCheckFixture : CompositionFixture {
    int pc = 0, cpu = 0, memoryKept = 0, memoryGone = 0, disk = 0, freeDisk = 0, otherDisk = 0;
    HardwareCheckFixture() {
        cpu = addComponent(Cpu, "CPU-0007", "Intel Core 2 Duo E8400", "FRC", "3000");
        memoryKept = addComponent(Memory, "RAM-0001", "Hynix DDR2 2G", "SIZEMEM", "2048");
        memoryGone = addComponent(Memory, "RAM-0002", "Hynix DDR2 1G", "SIZEMEM", "1024");
        disk = addComponent(Disk, "HDD-0010", "WDC WD800", "SIZEH", "80");
        // Free disks: one unlike the machine's, one like it.
        otherDisk = addComponent(Disk, "HDD-0011", "Maxtor 6Y080", "SIZEH", "80");
        freeDisk = addComponent(Disk, "HDD-0012", "Seagate ST3160815AS", "SIZEH", "160");
        CompositionEdit edit(services, tx);
        edit.openNew({});
        edit.setNumber("PC-7");
        edit.setPcType(officeType);
        for (const auto& [no, id, idbg] : QList<std::tuple<int, int, QString>>{{Cpu, cpu, "CPU-0007"},
                                                                               {Memory, memoryKept, "RAM-0001"},
                                                                               {Memory, memoryGone, "RAM-0002"},
                                                                               {Disk, disk, "HDD-0010"}}) {
            willPick(id, idbg);
            edit.add(no);
        }
        edit.save();
        pc = edit.pcId();
    }
    static hardware::Description machine() {
        return {.format = "lshw",
                .host = {},
                .taken = {},
                .items = {{1, "Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz", "3000", "CPU-SN-1"},
                          {5, "Hynix DDR2 2G", "2048", "RAM-SN-1"},
                          {7, "Seagate ST3160815AS", "160", "5RX7"},
                          {8, "Intel 82567LM-3 Gigabit", "", "00:1c:c0:aa:bb:cc"}}};
    }
    int row(const pcreg::HardwareCheck& check, int kind, pcreg::CheckRow::Status status) const {
        for (int i = 0; i < check.rows().size(); ++i)
            if (check.rows()[i].kind == kind && check.rows()[i].status == status) return i;
        return -1;
    }
};

} // namespace composition_test
