/* The lower bound of a v3 run: a static program that starts, turns one or two
 * passwords into keys the way the user-based security model does (a hash of
 * 1 MiB of the repeated password, then localised with an engine ID) and exits.
 * Nothing else: no socket, no message.
 *
 *   key_derivation [--serial] md5|sha1 PASSWORD [PASSWORD]
 *
 * As in varpoke: a second password equal to the first is not hashed again;
 * one password is hashed on the main thread; two different ones on a thread
 * that hashes the first and starts one more for the second, while the main
 * thread waits (varpoke's waits for the discovery's answer meanwhile). The
 * pattern fed to the hash is 4 KiB of whole copies of the password. With
 * --serial every key is derived on the main thread, one after the other: the
 * single-threaded figure. */
#include <nettle/md5.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha1.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#define EXPANSION_LENGTH 1048576
#define CHUNK_LENGTH 4096

static const uint8_t engine_id[] = {0x80, 0x00, 0x00, 0x00, 0x04, 'f', 'l', 'o', 'o', 'r'};

struct derivation {
  const struct nettle_hash *hash;
  const char *password;
  uint8_t pattern[CHUNK_LENGTH];
  uint8_t key[SHA1_DIGEST_SIZE];
};

static void *password_to_key(void *argument) {
  struct derivation *derivation = argument;
  const struct nettle_hash *hash = derivation->hash;
  union {
    struct md5_ctx md5;
    struct sha1_ctx sha1;
  } state;
  size_t length = strlen(derivation->password);
  size_t copies = CHUNK_LENGTH / length;
  for (size_t copy = 0; copy < copies; ++copy) {
    memcpy(derivation->pattern + copy * length, derivation->password, length);
  }
  size_t chunk = copies * length;
  hash->init(&state);
  for (size_t hashed = 0; hashed < EXPANSION_LENGTH; hashed += chunk) {
    size_t left = EXPANSION_LENGTH - hashed;
    hash->update(&state, left < chunk ? left : chunk, derivation->pattern);
  }
  hash->digest(&state, hash->digest_size, derivation->key);
  return NULL;
}

static void localize(const struct nettle_hash *hash, const uint8_t *ku, uint8_t *kul) {
  union {
    struct md5_ctx md5;
    struct sha1_ctx sha1;
  } state;
  hash->init(&state);
  hash->update(&state, hash->digest_size, ku);
  hash->update(&state, sizeof engine_id, engine_id);
  hash->update(&state, hash->digest_size, ku);
  hash->digest(&state, hash->digest_size, kul);
}

static struct derivation derivations[2];
static int count;
static int serial;

static void *derive_all(void *unused) {
  (void)unused;
  pthread_t second;
  int threaded = !serial && count == 2 && pthread_create(&second, NULL, password_to_key, &derivations[1]) == 0;
  password_to_key(&derivations[0]);
  if (threaded) {
    pthread_join(second, NULL);
  } else if (count == 2) {
    password_to_key(&derivations[1]);
  }
  return NULL;
}

int main(int argc, char **argv) {
  if (argc > 1 && strcmp(argv[1], "--serial") == 0) {
    serial = 1;
    --argc;
    ++argv;
  }
  if (argc < 3 || argc > 4 || argv[2][0] == '\0') {
    fputs("usage: key_derivation [--serial] md5|sha1 PASSWORD [PASSWORD]\n", stderr);
    return 2;
  }
  const struct nettle_hash *hash = strcmp(argv[1], "md5") == 0 ? &nettle_md5 : &nettle_sha1;
  count = argc == 4 && strcmp(argv[3], argv[2]) != 0 ? 2 : 1;
  for (int index = 0; index < count; ++index) {
    derivations[index].hash = hash;
    derivations[index].password = argv[2 + index];
  }
  pthread_t deriving;
  if (!serial && count == 2 && pthread_create(&deriving, NULL, derive_all, NULL) == 0) {
    pthread_join(deriving, NULL);
  } else {
    derive_all(NULL);
  }
  uint8_t kul[SHA1_DIGEST_SIZE];
  int checksum = 0;
  for (int index = 0; index < count; ++index) {
    localize(hash, derivations[index].key, kul);
    checksum += kul[0];
  }
  return checksum == -1; /* keeps the work observable, always 0 */
}
