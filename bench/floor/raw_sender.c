/* The lower bound of a run's round trips: a static program that starts,
 * sends the very datagrams a varpoke run sent (recorded by
 * record_datagrams.py), one after the other, waits for an answer to each and
 * exits. No encoding, no security, no parsing: what is left is the process,
 * the socket and the agent's answers.
 *
 *   raw_sender PORT FILE...      (each FILE one datagram; 127.0.0.1 only)
 *
 * Exits 0 when every datagram got an answer within a second, 1 otherwise. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#define MAX_DATAGRAM 65536

static unsigned char datagram[MAX_DATAGRAM];
static unsigned char answer[MAX_DATAGRAM];

static long read_datagram(const char *path) {
  FILE *file = fopen(path, "rb");
  if (file == NULL) return -1;
  const size_t length = fread(datagram, 1, sizeof datagram, file);
  fclose(file);
  return (long)length;
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: raw_sender PORT FILE...\n");
    return 2;
  }
  struct sockaddr_in agent = {0};
  agent.sin_family = AF_INET;
  agent.sin_port = htons((unsigned short)atoi(argv[1]));
  agent.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return 1;
  for (int index = 2; index < argc; ++index) {
    const long length = read_datagram(argv[index]);
    if (length <= 0) return 1;
    if (sendto(s, datagram, (size_t)length, 0, (const struct sockaddr *)&agent, sizeof agent) != length)
      return 1;
    struct pollfd watched = {s, POLLIN, 0};
    if (poll(&watched, 1, 1000) != 1) return 1;
    if (recv(s, answer, sizeof answer, 0) <= 0) return 1;
  }
  close(s);
  return 0;
}
