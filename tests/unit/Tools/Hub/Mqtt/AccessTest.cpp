#include "hub/mqtt/Access.h"

#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// Self-signed, of the name "unit test" and until 2126; of EC keys on P-256.
constexpr char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBfzCCASWgAwIBAgIUaKylrcHhCQqrX+bfxINV1W8YzEowCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJdW5pdCB0ZXN0MCAXDTI2MTEyMTE5NTYwNloYDzIxMjYxMDI4
MTk1NjA2WjAUMRIwEAYDVQQDDAl1bml0IHRlc3QwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQKDuNEpzMGXsnqed2ouRqiU+ed1pjIhu4PLFgnY4V46HLsQK8zRk39
d/9MPhEu4vOGj4hHNk7iG6+DQhLEwrrGo1MwUTAdBgNVHQ4EFgQUqqvBJOezMWLn
QWLJl1GJhj7XiuswHwYDVR0jBBgwFoAUqqvBJOezMWLnQWLJl1GJhj7XiuswDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiEAxVCKdjZTtcVXWLalknLW
Swgc0xndPhuYV03FPcgySdgCIHGEYiEgX0tPcay0MpuLT6VLi9AVfjUQoDzvlWfB
t4rd
-----END CERTIFICATE-----
)";
constexpr char kKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg9Yz1B6qAZ9ELPai5
AaZUFhcxuTexfQauacmGwdI+CHOhRANCAAQKDuNEpzMGXsnqed2ouRqiU+ed1pjI
hu4PLFgnY4V46HLsQK8zRk39d/9MPhEu4vOGj4hHNk7iG6+DQhLEwrrG
-----END PRIVATE KEY-----
)";
constexpr char kOtherKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgQpVGASiO9ftdVlON
I5eTJpQuI7k7/f3XU4dPXhtnCgahRANCAATbrYiZ0rpTH9GlYzyPEJ2jCfJzpZ4+
+EQsCrt1AMqXEJvyMz328XQdyGDY45Qg4LLURw70cD5aoThDUD+aYNSY
-----END PRIVATE KEY-----
)";
constexpr char kKeyWithPassphrase[] = R"(-----BEGIN ENCRYPTED PRIVATE KEY-----
MIHsMFcGCSqGSIb3DQEFDTBKMCkGCSqGSIb3DQEFDDAcBAgDSQGkTCvxyAICCAAw
DAYIKoZIhvcNAgkFADAdBglghkgBZQMEASoEEPYPuA5kShFP2AExK7HWmoEEgZDi
WXTQvm1McKvyOxe6sjCx8AR7FdnSoR5ky3l3U5s89yKFUw8IUGO1De8rFLg8J8af
qfhPA2eo4/3X+qxBV9Wrml7yAyCiLxirCxj/uxHOWoC4KIdzp1rFL6FaAEBCMmVu
g6EewlvmfexCGDLmedE22eW3v+2NktXsUoLg1gehZHnxzTTgvdO89mj73XpsWJg=
-----END ENCRYPTED PRIVATE KEY-----
)";

class MQTTAccess : public testing::Test {
protected:
    MQTTAccess() {
        m_settings.mqttHost = "broker";
        m_settings.mqttDevice = "device";
    }

    /// What is wrong with the settings.
    std::string Read() { return Hub::ReadAccess(m_settings, m_access); }

    const CTemporaryFolder m_folder;
    const std::string m_certificate = m_folder.Write("certificate", kCertificate);
    const std::string m_key = m_folder.Write("key", kKey);
    Hub::SSettings m_settings;
    Hub::SMQTTAccess m_access;
};

} // namespace

TEST_F(MQTTAccess, is_plain_unless_more_is_set) {
    m_settings.mqttPort = 1884;
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(m_access.host, "broker");
    EXPECT_EQ(m_access.port, 1884);
    EXPECT_EQ(m_access.device, "device");
    EXPECT_EQ(m_access.user, "");
    EXPECT_EQ(m_access.caFile, "");
}

TEST_F(MQTTAccess, takes_the_machines_name_for_the_device_unless_told) {
    m_settings.mqttDevice = "";
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name), 0);
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(m_access.device, name);
}

TEST_F(MQTTAccess, refuses_a_device_that_is_no_level_of_a_topic) {
    for (const char* const device : {"a+b", "#", "a/b", "a\nb", "a\x7F", "\xFF"}) {
        m_settings.mqttDevice = device;
        EXPECT_EQ(Read(), "'" + std::string(device) +
                              "' is no device's name: 1 to 100 characters, none of them '+', '#', "
                              "'/' or a control character");
    }
    m_settings.mqttDevice = std::string(101, 'a');
    EXPECT_THAT(Read(), HasSubstr("is no device's name"));
    for (const char* const device : {"roof 2", "\xC3\xA4", "$x", "a.b-c_d"}) {
        m_settings.mqttDevice = device;
        EXPECT_EQ(Read(), "") << device;
    }
}

TEST_F(MQTTAccess, takes_the_password_from_its_files_first_line) {
    m_settings.mqttUser = "user";
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(m_access.password, "");
    for (const char* const content : {"pass word", "pass word\n", "pass word\r\nmore\n"}) {
        m_settings.mqttPasswordFile = m_folder.Write("password", content);
        EXPECT_EQ(Read(), "");
        EXPECT_EQ(m_access.user, "user");
        EXPECT_EQ(m_access.password, "pass word");
    }
}

TEST_F(MQTTAccess, refuses_a_password_that_is_not_there_or_of_no_use) {
    m_settings.mqttPasswordFile = m_folder.Write("password", "\n");
    EXPECT_EQ(Read(), "a password is of no use without a user");
    m_settings.mqttUser = "user";
    EXPECT_EQ(Read(), m_folder.Path("password") + ": its first line, the password, is empty");
    m_settings.mqttPasswordFile = m_folder.Path("none");
    EXPECT_EQ(Read(), m_folder.Path("none") + ": No such file or directory");
}

TEST_F(MQTTAccess, takes_certificates_and_keys_that_belong_together) {
    m_settings.mqttCAFile = m_certificate;
    EXPECT_EQ(Read(), "");
    m_settings.mqttCertificate = m_certificate;
    m_settings.mqttKey = m_key;
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(m_access.caFile, m_certificate);
    EXPECT_EQ(m_access.certificate, m_certificate);
    EXPECT_EQ(m_access.key, m_key);
}

TEST_F(MQTTAccess, refuses_files_that_are_not_there) {
    const std::string none = m_folder.Path("none");
    m_settings.mqttCAFile = none;
    EXPECT_EQ(Read(), none + ": No such file or directory");
    m_settings.mqttCAFile = m_certificate;
    m_settings.mqttCertificate = none;
    m_settings.mqttKey = m_key;
    EXPECT_EQ(Read(), none + ": No such file or directory");
    m_settings.mqttCertificate = m_certificate;
    m_settings.mqttKey = none;
    EXPECT_EQ(Read(), none + ": No such file or directory");
}

TEST_F(MQTTAccess, refuses_files_that_are_something_else) {
    m_settings.mqttCAFile = m_key;
    EXPECT_THAT(Read(), StartsWith(m_key + ": no certificates: "));
    m_settings.mqttCAFile = m_certificate;
    m_settings.mqttCertificate = m_key;
    m_settings.mqttKey = m_key;
    EXPECT_THAT(Read(), StartsWith(m_key + ": no certificate: "));
    m_settings.mqttCertificate = m_certificate;
    m_settings.mqttKey = m_certificate;
    EXPECT_THAT(Read(), StartsWith(m_certificate + ": no private key of " + m_certificate));
}

TEST_F(MQTTAccess, refuses_a_key_of_another_certificate_or_with_a_pass_phrase) {
    m_settings.mqttCAFile = m_certificate;
    m_settings.mqttCertificate = m_certificate;
    m_settings.mqttKey = m_folder.Write("other", kOtherKey);
    EXPECT_THAT(Read(), HasSubstr("key values mismatch"));
    m_settings.mqttKey = m_folder.Write("secret", kKeyWithPassphrase);
    EXPECT_THAT(Read(), HasSubstr("one with a pass phrase cannot be used"));
}

TEST_F(MQTTAccess, refuses_half_of_what_belongs_together) {
    const std::string half =
        "a certificate and its key belong together, and only one of them is set";
    m_settings.mqttCAFile = m_certificate;
    m_settings.mqttCertificate = m_certificate;
    EXPECT_EQ(Read(), half);
    m_settings.mqttCertificate = "";
    m_settings.mqttKey = m_key;
    EXPECT_EQ(Read(), half);
    m_settings.mqttCertificate = m_certificate;
    m_settings.mqttCAFile = "";
    EXPECT_EQ(Read(), "a certificate is shown over TLS alone, which takes a file of CAs");
}
