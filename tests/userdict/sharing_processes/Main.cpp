// The two-process tests start copies of this program as their peers: with --sharing-peer it
// runs the peer's command loop (SharingPeer.h) instead of the tests.
#include <gtest/gtest.h>

#include "userdict/sharing_processes/SharingPeer.h"
#include "userdict/sharing_processes/SharingWorld.h"

#include <cstring>

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], quorlex::test::kSharingPeerSwitch) == 0)
        return quorlex::test::RunSharingPeer();
    ::testing::InitGoogleTest(&argc, argv);
    quorlex::test::RegisterSharingEnvironment();
    return RUN_ALL_TESTS();
}
