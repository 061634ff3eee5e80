// The pixels of a PNG file, as the browser's screenshots are written (8 bits a sample, grey, RGB
// or RGBA, not interlaced): enough to look at what a page shows; and a part of them written out
// again as a PNG file of its own.
import zlib from 'node:zlib';

export function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) {
    throw new Error('not a PNG file');
  }
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const chunk = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      const [depth, colour, , , interlace] = chunk.subarray(8, 13);
      channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`a PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      }
    } else if (type === 'IDAT') {
      data.push(chunk);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return {
    width,
    height,
    // The part of the picture at (left, top), width x height, as a PNG file (RGB, each row with
    // the filter that makes it smallest by the usual measure, deflated at the highest level): the
    // same pixels always give the same bytes.
    crop(left, top, w, h) {
      if (left < 0 || top < 0 || left + w > width || top + h > height) {
        throw new Error(`${w} x ${h} at ${left}, ${top} is not inside ${width} x ${height}`);
      }
      const rgb = Buffer.alloc(w * h * 3);
      for (let y = 0; y < h; ++y) {
        for (let x = 0; x < w; ++x) {
          const i = ((top + y) * width + left + x) * channels;
          const o = (y * w + x) * 3;
          for (let k = 0; k < 3; ++k) {
            rgb[o + k] = pixels[i + (channels < 3 ? 0 : k)];
          }
        }
      }
      return encodePng(w, h, rgb);
    },
    // The pixel at (x, y) as 0xRRGGBB.
    at(x, y) {
      const i = (y * width + x) * channels;
      if (channels < 3) {
        return pixels[i] * 0x10101;
      }
      return (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    },
  };
}

const CRC = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  body.copy(out, 8);
  let c = 0xffffffff;
  for (const byte of out.subarray(4, 8 + body.length)) {
    c = CRC[(c ^ byte) & 0xff] ^ (c >>> 8);
  }
  out.writeUInt32BE((c ^ 0xffffffff) >>> 0, 8 + body.length);
  return out;
}

// An RGB picture, 8 bits a sample, as a PNG file.
export function encodePng(width, height, rgb) {
  const stride = width * 3;
  const filtered = Buffer.alloc((stride + 1) * height);
  const row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const line = rgb.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rgb.subarray((y - 1) * stride, y * stride) : null;
    let bestCost = Infinity;
    for (let filter = 0; filter < 5; ++filter) {
      let cost = 0;
      for (let x = 0; x < stride; ++x) {
        const a = x >= 3 ? line[x - 3] : 0;
        const b = up ? up[x] : 0;
        const c = up && x >= 3 ? up[x - 3] : 0;
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        const v = (line[x] - [0, a, b, (a + b) >> 1, paeth][filter]) & 0xff;
        row[x] = v;
        cost += v < 128 ? v : 256 - v;
      }
      if (cost < bestCost) {
        bestCost = cost;
        filtered[y * (stride + 1)] = filter;
        row.copy(filtered, y * (stride + 1) + 1);
      }
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits a sample
  header[9] = 2; // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(filtered, {level: 9})),
                        chunk('IEND', Buffer.alloc(0))]);
}
