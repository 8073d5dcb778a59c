#pragma once
// The two settings a host gives with its usage-logging set-up; the library hands both to the
// usage-logging framework unchanged (docs/usage-logging.md says what the framework makes of
// them).

namespace quorlex {

// Whether the framework may keep and send the records of a session.
typedef unsigned LM_SerializationState;
// Records stay in memory and are dropped when the session ends.
constexpr LM_SerializationState kSerializationOff = 0;
// Records are written to the framework's local store only.
constexpr LM_SerializationState kSerializationLocal = 1;
// Records are written to the local store and sent on.
constexpr LM_SerializationState kSerializationSend = 2;

// Whether the host has shown the user its notice about usage logging.
typedef unsigned LM_NoticeShownState;
constexpr LM_NoticeShownState kNoticeNotShown = 0;
constexpr LM_NoticeShownState kNoticeShown = 1;
// The host keeps no record of it; the framework decides. The state given when the host
// names none.
constexpr LM_NoticeShownState kNoticeStateUnknown = 2;

} // namespace quorlex
