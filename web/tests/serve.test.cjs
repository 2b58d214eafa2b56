// The loopback server (web/serve.js) against bad addresses: each one of a table, sent as raw bytes
// on a socket of its own, gets 400 or 404 and never an answer from outside the site; the server
// is still up and serving after every one, ranges and revalidation keep their rules, and links
// inside the site folder that lead out of it are refused.
//
// usage: node web/tests/serve.test.cjs
'use strict';
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'picquiz-serve-'));
const site = path.join(work, 'site');
const SECRET = 'the secret outside the site\n';
let server = null;
let port = 0;

before(async () => {
  // A site with a page, a picture, a folder without a page, and links: one inside, three out.
  fs.mkdirSync(path.join(site, 'examBase', 'Tavimo'), { recursive: true });
  fs.mkdirSync(path.join(site, 'empty'));
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>site</title>\n');
  fs.writeFileSync(path.join(site, 'examBase', 'Tavimo', 'pic1.jpg'), Buffer.from([...Array(100).keys()]));
  fs.writeFileSync(path.join(work, 'secret.txt'), SECRET);
  fs.symlinkSync(path.join(site, 'index.html'), path.join(site, 'inside.html'));
  fs.symlinkSync(path.join(work, 'secret.txt'), path.join(site, 'out.txt'));
  fs.symlinkSync('../secret.txt', path.join(site, 'examBase', 'up.txt'));
  fs.symlinkSync(work, path.join(site, 'outdir'));
  fs.symlinkSync('loop', path.join(site, 'loop'));
  server = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve(String(d)));
    server.once('exit', (code) => reject(new Error('server exited ' + code)));
  });
  port = Number(/:(\d+)\//.exec(line)[1]);
});

after(() => {
  if (server) server.kill('SIGTERM');
  fs.rmSync(work, { recursive: true, force: true });
});

/// Sends one request's bytes as they are and reads the whole answer: its status and body.
function raw(requestLine, headers = []) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    socket.on('data', (d) => chunks.push(d));
    socket.on('error', reject);
    socket.on('end', () => {
      const text = Buffer.concat(chunks).toString('latin1');
      const m = /^HTTP\/1\.[01] (\d{3})/.exec(text);
      const split = text.indexOf('\r\n\r\n');
      resolve({ status: m ? Number(m[1]) : 0, head: text.slice(0, split), body: split < 0 ? '' : text.slice(split + 4) });
    });
    socket.write(Buffer.concat([Buffer.from(requestLine, 'latin1'),
      Buffer.from(['', 'Host: 127.0.0.1', 'Connection: close', ...headers, '', ''].join('\r\n'), 'latin1')]));
  });
}
const get = (target, headers) => raw(`GET ${target} HTTP/1.1`, headers);

test('bad addresses get 400 or 404 and the server serves on', async () => {
  // [what is sent after "GET ", the statuses it may get]
  const BAD = [
    ['/%00', [400]],
    ['/index.html%00.png', [400]],
    ['/%00/../etc/passwd', [400]],
    ['/\0', [400]],
    ['/%', [400]],
    ['/%zz', [400]],
    ['/%e0%a4', [400]],              // a cut UTF-8 sequence
    ['/%c0%ae%c0%ae/etc/passwd', [400]],  // overlong dots
    ['/%ff', [400]],
    ['/../etc/passwd', [400, 404]],
    ['/../../../../../../etc/passwd', [400, 404]],
    ['/%2e%2e/etc/passwd', [400, 404]],
    ['/%2E%2E/%2e%2E/etc/passwd', [400, 404]],
    ['/.%2e/etc/passwd', [400, 404]],
    ['/examBase/..%2f..%2f..%2fetc/passwd', [400]],
    ['/examBase/%2e%2e%2f%2e%2e%2fsecret.txt', [400]],
    ['/..%5c..%5cetc%5cpasswd', [400]],
    ['/..\\..\\etc\\passwd', [400]],
    ['/%252e%252e/etc/passwd', [404]],  // decoded once: a name of its own, not a way up
    ['/./index.html', [400, 404]],
    ['/examBase/%2e/Tavimo/pic1.jpg', [400, 404]],
    ['//etc/passwd', [404]],
    ['/etc/passwd', [404]],
    ['http://127.0.0.1/../etc/passwd', [400, 404]],
    ['*', [400, 404]],
    ['etc/passwd', [400]],
    ['/out.txt', [404]],
    ['/examBase/up.txt', [404]],
    ['/outdir/secret.txt', [404]],
    ['/outdir/', [404]],
    ['/loop', [404]],
    ['/empty/', [404]],
    ['/missing.js', [404]],
    ['/index.html/', [404]],
    [`/${'a'.repeat(5000)}`, [404]],
  ];
  for (const [target, allowed] of BAD) {
    const r = await get(target);
    assert.ok(allowed.includes(r.status), `GET ${JSON.stringify(target)}: ${r.status}, wanted ${allowed.join(' or ')}`);
    assert.ok(!r.body.includes(SECRET.trim()) && !r.body.includes('root:'), `GET ${JSON.stringify(target)} leaked a file`);
    assert.equal((await get('/')).status, 200, `the server still serves after GET ${JSON.stringify(target)}`);
  }
  // Not HTTP at all, and methods it does not serve.
  for (const line of ['NOT HTTP\r\n\r\n', 'GET\r\n\r\n', '\0\0\0\0\r\n\r\n']) {
    const r = await raw(line.replace(/\r\n\r\n$/, ''));
    assert.ok([400, 0].includes(r.status), `${JSON.stringify(line)}: ${r.status}`);
  }
  assert.equal((await raw('DELETE /index.html HTTP/1.1')).status, 405);
  assert.equal((await raw('POST /%00 HTTP/1.1', ['Content-Length: 0'])).status, 405);
  assert.equal((await get('/')).status, 200);
});

test('good addresses, ranges and revalidation', async () => {
  const page = await get('/');
  assert.equal(page.status, 200);
  assert.match(page.body, /<title>site<\/title>/);
  assert.equal((await get('/inside.html')).status, 200, 'a link that stays inside the site is served');
  assert.equal((await get('/index.html?v=1#x')).status, 200);
  assert.equal((await get('/examBase/Tavimo/pic1.jpg')).status, 200);
  // A stored file by ranges: a part, the rest, the last bytes, and one past the end.
  const part = await get('/examBase/Tavimo/pic1.jpg', ['Range: bytes=10-19']);
  assert.equal(part.status, 206);
  assert.match(part.head, /Content-Range: bytes 10-19\/100/);
  assert.deepEqual([...Buffer.from(part.body, 'latin1')], [10, 11, 12, 13, 14, 15, 16, 17, 18, 19]);
  const rest = await get('/examBase/Tavimo/pic1.jpg', ['Range: bytes=95-']);
  assert.equal(rest.status, 206);
  assert.deepEqual([...Buffer.from(rest.body, 'latin1')], [95, 96, 97, 98, 99]);
  const tail = await get('/examBase/Tavimo/pic1.jpg', ['Range: bytes=-3']);
  assert.deepEqual([...Buffer.from(tail.body, 'latin1')], [97, 98, 99]);
  assert.equal((await get('/examBase/Tavimo/pic1.jpg', ['Range: bytes=100-'])).status, 416);
  assert.equal((await get('/examBase/Tavimo/pic1.jpg', ['Range: bytes=5-2'])).status, 416);
  // A compressed file ignores ranges: the whole of it.
  assert.equal((await get('/index.html', ['Range: bytes=0-3'])).status, 200);
  // Revalidation by its ETag.
  const etag = /ETag: (".*")/i.exec(page.head)[1];
  assert.equal((await get('/', [`If-None-Match: ${etag}`])).status, 304);
  assert.equal((await get('/', ['If-None-Match: "other"'])).status, 200);
});
