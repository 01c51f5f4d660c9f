// A small websocket client, enough for Chromium's DevTools protocol: text messages either way, fragments
// joined. Node has a WebSocket only from version 21 (or behind a flag), and Debian's is older.

import { randomBytes } from 'node:crypto';
import { createConnection } from 'node:net';

export class DevToolsSocket {
  constructor(url) {
    const { hostname, port, pathname } = new URL(url);
    this.buffer = Buffer.alloc(0);
    this.fragments = [];
    this.open = false;
    this.socket = createConnection({ host: hostname, port: Number(port) }, () => {
      const key = randomBytes(16).toString('base64');
      this.socket.write(`GET ${pathname} HTTP/1.1\r\nHost: ${hostname}:${port}\r\nUpgrade: websocket\r\n` +
        `Connection: Upgrade\r\nSec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`);
    });
    this.socket.on('data', (chunk) => this.receive(chunk));
    this.socket.on('error', (error) => this.onerror?.(error));
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    if (!this.open) {
      const end = this.buffer.indexOf('\r\n\r\n');
      if (end < 0) return;
      const status = this.buffer.subarray(0, this.buffer.indexOf('\r\n')).toString();
      if (!/ 101 /.test(status)) {
        this.onerror?.(new Error(`websocket refused: ${status}`));
        return;
      }
      this.buffer = this.buffer.subarray(end + 4);
      this.open = true;
      this.onopen?.();
    }
    while (this.takeFrame()) { /* every whole frame in the buffer */ }
  }

  // One whole frame off the buffer; false when the rest has not arrived yet.
  takeFrame() {
    if (this.buffer.length < 2) return false;
    let length = this.buffer[1] & 0x7f;
    let at = 2;
    if (length === 126) {
      if (this.buffer.length < 4) return false;
      length = this.buffer.readUInt16BE(2);
      at = 4;
    } else if (length === 127) {
      if (this.buffer.length < 10) return false;
      length = Number(this.buffer.readBigUInt64BE(2));
      at = 10;
    }
    if (this.buffer.length < at + length) return false;
    const final = (this.buffer[0] & 0x80) !== 0;
    const opcode = this.buffer[0] & 0x0f;
    const payload = this.buffer.subarray(at, at + length);
    this.buffer = this.buffer.subarray(at + length);
    if (opcode === 1 || opcode === 0) {
      this.fragments.push(payload);
      if (final) {
        const text = Buffer.concat(this.fragments).toString('utf8');
        this.fragments = [];
        this.onmessage?.({ data: text });
      }
    }
    return true;
  }

  send(text) {
    const payload = Buffer.from(text, 'utf8');
    let header;
    if (payload.length < 126) {
      header = Buffer.from([0x81, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.alloc(4);
      header[1] = 0x80 | 126;
      header.writeUInt16BE(payload.length, 2);
    } else {
      header = Buffer.alloc(10);
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(payload.length), 2);
    }
    header[0] = 0x81;
    // A client masks everything it sends.
    const mask = randomBytes(4);
    for (let i = 0; i < payload.length; ++i) payload[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, payload]));
  }

  close() {
    this.socket.destroy();
  }
}
