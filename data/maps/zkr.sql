-- The level database: levels (maps), the cell-code legend, display texts in English and
-- German, level types and ambiences. Built into data/maps/zkr.db by the data builder.
-- Grids are 36 lines of 36 cells joined by ";" (lines joined by a line feed); row 0 is north.
BEGIN TRANSACTION;
CREATE TABLE text (id INTEGER PRIMARY KEY, en TEXT, de TEXT);
CREATE TABLE legend (id INTEGER PRIMARY KEY, sid TEXT, text INTEGER, x INTEGER, y INTEGER, solid INTEGER, rgb TEXT);
CREATE TABLE types (id INTEGER PRIMARY KEY, name INTEGER);
CREATE TABLE ambient (id INTEGER PRIMARY KEY, name INTEGER);
CREATE TABLE maps (id INTEGER PRIMARY KEY, name TEXT, text INTEGER, level INTEGER, size INTEGER,
  type INTEGER, ambient INTEGER, matrix TEXT, height TEXT, prefabs TEXT,
  walltex TEXT, wallang TEXT, wallxs TEXT, wallys TEXT, floortex TEXT, floorang TEXT, floorxs TEXT, floorys TEXT,
  ceiltex TEXT, ceilang TEXT, ceilxs TEXT, ceilys TEXT, toptex TEXT, topang TEXT, topxs TEXT, topys TEXT,
  startx INTEGER, starty INTEGER, startang INTEGER);

INSERT INTO text VALUES (1, 'Floor', 'Boden');
INSERT INTO text VALUES (2, 'Wall', 'Wand');
INSERT INTO text VALUES (3, 'Tree', 'Baum');
INSERT INTO text VALUES (4, 'Ice', 'Eis');
INSERT INTO text VALUES (5, 'Orb', 'Kugel');
INSERT INTO text VALUES (6, 'Light', 'Licht');
INSERT INTO text VALUES (7, 'Enemy', 'Gegner');
INSERT INTO text VALUES (8, 'Grate', 'Gitter');
INSERT INTO text VALUES (9, 'Chest', 'Truhe');
INSERT INTO text VALUES (10, 'Trapped chest', 'Fallentruhe');
INSERT INTO text VALUES (11, 'Door', 'Tür');
INSERT INTO text VALUES (12, 'Locked door', 'Verschlossene Tür');
INSERT INTO text VALUES (13, 'Magic door', 'Magische Tür');
INSERT INTO text VALUES (14, 'Secret door', 'Geheimtür');
INSERT INTO text VALUES (15, 'Door to wall', 'Tür zur Wand');
INSERT INTO text VALUES (16, 'Bookshelf', 'Bücherregal');
INSERT INTO text VALUES (17, 'Gate', 'Tor');
INSERT INTO text VALUES (18, 'Stairs up', 'Treppe hinauf');
INSERT INTO text VALUES (19, 'Stairs down', 'Treppe hinab');
INSERT INTO text VALUES (20, 'Zone', 'Zone');
INSERT INTO text VALUES (21, 'Candle', 'Kerze');
INSERT INTO text VALUES (22, 'Marker top', 'Markierung oben');
INSERT INTO text VALUES (23, 'Marker left', 'Markierung links');
INSERT INTO text VALUES (24, 'Marker cross', 'Markierung Kreuz');
INSERT INTO text VALUES (25, 'Marker bottom', 'Markierung unten');
INSERT INTO text VALUES (26, 'Marker diagonal', 'Markierung diagonal');
INSERT INTO text VALUES (27, 'Block', 'Block');
INSERT INTO text VALUES (28, 'Hole', 'Loch');
INSERT INTO text VALUES (29, 'Diggable block', 'Grabbarer Block');
INSERT INTO text VALUES (30, 'Rubble', 'Geröll');
INSERT INTO text VALUES (31, 'Altar', 'Altar');
INSERT INTO text VALUES (32, 'Ladder up', 'Leiter hinauf');
INSERT INTO text VALUES (33, 'Note', 'Notiz');
INSERT INTO text VALUES (34, 'Riddle', 'Rätsel');
INSERT INTO text VALUES (35, 'Log', 'Baumstamm');
INSERT INTO text VALUES (36, 'Hay bale', 'Heuballen');
INSERT INTO text VALUES (37, 'Hay stack', 'Heuhaufen');
INSERT INTO text VALUES (38, 'Armour rack', 'Rüstungsständer');
INSERT INTO text VALUES (39, 'Spear stand', 'Speerständer');
INSERT INTO text VALUES (40, 'Bones', 'Knochen');
INSERT INTO text VALUES (41, 'Grave', 'Grab');
INSERT INTO text VALUES (42, 'Gravestone', 'Grabstein');
INSERT INTO text VALUES (43, 'Crate', 'Kiste');
INSERT INTO text VALUES (44, 'Barrel', 'Fass');
INSERT INTO text VALUES (45, 'Sack', 'Sack');
INSERT INTO text VALUES (46, 'Fireplace', 'Kamin');
INSERT INTO text VALUES (47, 'Lantern', 'Laterne');
INSERT INTO text VALUES (48, 'Lamp stand', 'Lampenständer');
INSERT INTO text VALUES (49, 'Anvil', 'Amboss');
INSERT INTO text VALUES (50, 'Raster', 'Raster');
INSERT INTO text VALUES (51, 'Cursor', 'Cursor');
INSERT INTO text VALUES (52, 'Properties', 'Eigenschaften');
INSERT INTO legend VALUES (1, '', 1, 0, 0, 0, '96,96,96');
INSERT INTO legend VALUES (2, 'W', 2, 1, 0, 1, '40,40,48');
INSERT INTO legend VALUES (3, 'F', 3, 2, 0, 0, '34,139,34');
INSERT INTO legend VALUES (4, 'I', 4, 3, 0, 0, '176,224,230');
INSERT INTO legend VALUES (5, 'O', 5, 4, 0, 0, '186,85,211');
INSERT INTO legend VALUES (6, '*', 6, 5, 0, 0, '255,255,160');
INSERT INTO legend VALUES (7, 'E', 7, 6, 0, 0, '220,20,60');
INSERT INTO legend VALUES (8, '#', 8, 7, 0, 0, '112,128,144');
INSERT INTO legend VALUES (9, 'X', 9, 8, 0, 0, '205,133,63');
INSERT INTO legend VALUES (10, '!', 10, 9, 0, 0, '255,69,0');
INSERT INTO legend VALUES (11, 'D', 11, 10, 0, 0, '139,69,19');
INSERT INTO legend VALUES (12, 'DL', 12, 11, 0, 0, '160,82,45');
INSERT INTO legend VALUES (13, 'DM', 13, 12, 0, 0, '138,43,226');
INSERT INTO legend VALUES (14, 'DS', 14, 13, 0, 0, '72,61,139');
INSERT INTO legend VALUES (15, 'DW', 15, 14, 0, 0, '101,67,33');
INSERT INTO legend VALUES (16, 'B', 16, 0, 2, 1, '128,64,0');
INSERT INTO legend VALUES (17, 'G', 17, 1, 2, 0, '169,169,169');
INSERT INTO legend VALUES (18, 'SU', 18, 2, 2, 0, '255,215,0');
INSERT INTO legend VALUES (19, 'SD', 19, 3, 2, 0, '218,165,32');
INSERT INTO legend VALUES (20, 'Z', 20, 4, 2, 0, '0,128,128');
INSERT INTO legend VALUES (21, 'C', 21, 5, 2, 0, '255,250,205');
INSERT INTO legend VALUES (22, 'MT', 22, 6, 2, 0, '0,191,255');
INSERT INTO legend VALUES (23, 'ML', 23, 7, 2, 0, '30,144,255');
INSERT INTO legend VALUES (24, 'MX', 24, 8, 2, 0, '65,105,225');
INSERT INTO legend VALUES (25, 'MB', 25, 9, 2, 0, '0,0,205');
INSERT INTO legend VALUES (26, 'MD', 26, 10, 2, 0, '25,25,112');
INSERT INTO legend VALUES (27, 'Q', 27, 11, 2, 1, '105,105,105');
INSERT INTO legend VALUES (28, 'H', 28, 12, 2, 0, '20,20,20');
INSERT INTO legend VALUES (29, 'Y', 29, 13, 2, 1, '139,115,85');
INSERT INTO legend VALUES (30, 'R', 30, 14, 2, 0, '150,140,120');
INSERT INTO legend VALUES (31, 'A', 31, 0, 4, 0, '255,248,220');
INSERT INTO legend VALUES (32, 'U', 32, 1, 4, 0, '210,180,140');
INSERT INTO legend VALUES (33, 'N', 33, 2, 4, 0, '245,245,220');
INSERT INTO legend VALUES (34, '?', 34, 3, 4, 0, '255,0,255');
INSERT INTO legend VALUES (35, 'PLO', 35, 4, 4, 0, '120,72,40');
INSERT INTO legend VALUES (36, 'PHA', 36, 5, 4, 0, '240,230,140');
INSERT INTO legend VALUES (37, 'PHB', 37, 6, 4, 0, '238,221,130');
INSERT INTO legend VALUES (38, 'PAR', 38, 7, 4, 0, '192,192,192');
INSERT INTO legend VALUES (39, 'PSP', 39, 8, 4, 0, '160,160,160');
INSERT INTO legend VALUES (40, 'PBO', 40, 9, 4, 0, '250,240,230');
INSERT INTO legend VALUES (41, 'PGA', 41, 10, 4, 0, '119,136,153');
INSERT INTO legend VALUES (42, 'PGB', 42, 11, 4, 0, '47,79,79');
INSERT INTO legend VALUES (43, 'PXA', 43, 12, 4, 0, '222,184,135');
INSERT INTO legend VALUES (44, 'PXB', 44, 13, 4, 0, '184,134,11');
INSERT INTO legend VALUES (45, 'PXC', 45, 14, 4, 0, '189,183,107');
INSERT INTO legend VALUES (46, 'PFF', 46, 0, 6, 0, '178,34,34');
INSERT INTO legend VALUES (47, 'PLT', 47, 1, 6, 0, '255,165,0');
INSERT INTO legend VALUES (48, 'PLS', 48, 2, 6, 0, '255,140,0');
INSERT INTO legend VALUES (49, 'PAT', 49, 3, 6, 0, '70,70,70');
INSERT INTO legend VALUES (50, 'raster', 50, 4, 6, 0, '0,0,0');
INSERT INTO legend VALUES (51, 'cursor', 51, 5, 6, 0, '255,255,255');
INSERT INTO legend VALUES (52, 'marker', 52, 6, 6, 0, '0,255,0');
INSERT INTO text VALUES (100, 'Castle', 'Burg');
INSERT INTO text VALUES (101, 'Dungeon', 'Verlies');
INSERT INTO text VALUES (102, 'Cave', 'Höhle');
INSERT INTO text VALUES (200, 'Castle', 'Burg');
INSERT INTO text VALUES (201, 'Dungeon', 'Verlies');
INSERT INTO text VALUES (202, 'Cave', 'Höhle');
INSERT INTO text VALUES (300, 'Silence', 'Stille');
INSERT INTO text VALUES (301, 'Wind', 'Wind');
INSERT INTO text VALUES (302, 'Water', 'Wasser');
INSERT INTO text VALUES (303, 'Fire', 'Feuer');
INSERT INTO text VALUES (304, 'Crypt', 'Gruft');
INSERT INTO text VALUES (305, 'Rain', 'Regen');
INSERT INTO text VALUES (306, 'Thunderstorm', 'Gewitter');
INSERT INTO types VALUES (1, 200);
INSERT INTO types VALUES (2, 201);
INSERT INTO types VALUES (3, 202);
INSERT INTO ambient VALUES (1, 300);
INSERT INTO ambient VALUES (2, 301);
INSERT INTO ambient VALUES (3, 302);
INSERT INTO ambient VALUES (4, 303);
INSERT INTO ambient VALUES (5, 304);
INSERT INTO ambient VALUES (6, 305);
INSERT INTO ambient VALUES (7, 306);
-- castle1's library (columns 20-34, rows 16-22) is four levels high, and so are its walls;
-- its two doors are one level high and the corridor that meets it from the west two, so the
-- ceilings step up to the library over them.
INSERT INTO maps VALUES (1, 'castle1', 100, 0, 36, 0, 6, 'W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W
W;;;;;;;;;W;;;;;;;;;;W;;;;;;;;;;;;;;;;W
W;;;X1;;;;;;W;;;;;B;;;;;W;;;;F;;;;;;F;;;;;;W
W;;;;;;;;;D;;;;;;;;;;W;;;;;;;;;;;;;;;;W
W;;;;;;;;;W;;;;;B;;;;;D;;;;;;;;F;;;;;;;;W
W;;;;;;;;;W;;;;;;;;;;W;;;;;;;;;;;;;;;;W
W;W;W;W;D;W;W;W;W;W;;;;;;;;;;W;;;;F;;;;;;;;F;;;;W
W;;;;;;;;;W;W;W;W;W;D;W;W;W;W;W;;;;;;;;;;;;;;;;W
W;;PLT;;;;;;;;;;;;;;;;;;;;;F;;;;;;;;F;;;;W
W;;;;;;;;;W;W;W;W;W;DL;W;W;W;W;W;;;;;;;;;;;;;;;;W
W;;;PXA;;;PXB;;;W;;;;W;;W;;;;W;W;W;W;W;W;W;W;W;D;W;W;W;W;W;W;W
W;W;W;W;W;W;W;W;W;W;;;;W;;W;;;;W;;;;;;W;;;;;;W;;;;W
W;;;;;;;;;W;;;;W;;W;;;;W;;;PAT;;;W;;;PFF;;;W;;!2;;W
W;;;;Q;;;;;W;;;;W;;W;;;;W;;;;;;D;;;;;;D;;;;W
W;;;;;;;;;D;;;;W;DS;W;;;;W;;;;;;W;;;;;;W;;;;W
W;;;;;;;;;W;;;;W;;W;;;;W;W;W;W;W;W;W;W;W;W;W;DW;W;W;W;W;W
W;;;;;;;;;W;;;;W;;W;;;;W;;;;;;;;;;;;;;;;W
W;W;W;W;W;W;D;W;W;W;;;;W;;W;;;;W;;B;;B;;B;;B;;B;;B;;;;W
W;;;;;;;;;W;;;;W;;W;;;;W;;;;;;;;;;;;;;;;W
W;;;PGA;;;PGA;;;W;;;;W;;W;;;;W;;;;;;;;;;;;;;;;W
W;;;;;;;;;W;W;W;W;W;;W;W;W;W;W;;B;;B;;B;;B;;B;;B;;;;W
W;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;PLS;;;;W
W;;;PGA;;;PGA;;;W;W;W;W;W;D;W;W;W;W;W;;;;;;;;;;;;;;;;W
W;;;;;;;;;W;;;;;;;;;;W;W;W;W;W;W;W;W;W;D;W;W;W;W;W;W;W
W;W;W;W;W;W;W;W;W;W;;;;;;;;;;W;;;;;;;;;;;;;;;;W
W;;;;;;;;;W;;;;;PAR;;;;;W;;;;;;;;;;;;;;;;W
W;;;;;;;;;D;;;;;;;;;;D;;;;;;;;PBO;;;;;;;;W
W;;;;PHA;;;;;W;;;;;PAR;;;;;W;;;;;;;;;;;;;;;;W
W;;;;;;;;;W;;;;;;;;;;W;;;;;;;;;;;;;;;;W
W;W;W;W;W;D;W;W;W;W;;;;;;;;;;W;W;W;W;W;W;;W;W;W;W;W;W;W;W;W;W
W;;;;W;W;W;;;W;W;W;W;W;W;W;W;W;W;W;;;;;W;;W;;;;;;;;;W
W;;;;W;SD;W;;;W;;;;;;;;;;;X3;;;;W;;W;;;;;;;;;W
W;;;;;;;;;D;;;;;;;;;;;W;W;W;W;D;W;W;;;;;;;;;W
W;;;;X4;;;;;W;;;;;;;;;;;W;;;;;;;;;;;;;;;W
W;;;;;;;;;W;;;;;;;;;;;W;;;;;;;;;;;;;;;W
W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W', '3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;4;4;4;4;4;4;4;4;4;4;1;4;4;4;4;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4;4
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;4;4;4;4;4;4;4;4;1;4;4;4;4;4;4;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;3
3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3;3', 'standard', 'castle/wall', '0', '1', '1', 'castle/floor', '0', '1', '1', 'castle/ceiling', '0', '1', '1', 'castle/top', '90', '1', '1', 3, 4, 1);
INSERT INTO maps VALUES (2, 'dungeon1', 101, 1, 36, 1, 4, 'W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W
W;;;;;;;W;;;;;;;;;;;;W;W;W;W;W;W;W;;;;;;;;;;W
W;;;;;;;D;;;;;;;;;;;;W;;;;;;W;;;;;;;;;;W
W;;;;;;;W;;;;X1;;;;;;;;D;;;PXA;;;D;;;;;;;;;;W
W;;;;;;;W;;;;;;;;;;;;W;;;;;;W;;;;W;W;W;;;;W
W;W;W;D;W;W;W;W;;;;;;;;;;;;W;W;W;W;W;W;W;;;;W;SU;W;;;;W
W;;;;;;;W;W;W;W;W;W;W;D;W;W;W;W;W;;;;;;;;;;W;;W;;;;W
W;;PBO;;;;;W;;;;;;W;;W;;;;;;;;;;;;;;W;;W;;;;W
W;;;;;;;W;;;;;;W;;W;;;;;;;;;;;;;;W;;W;;;;W
W;;;;;;;DS;;;;;;W;;W;;;;;W;W;W;D;W;W;W;;;W;;W;;;;W
W;;;;;;;W;;;;;;W;;W;;;;;W;;;;;;W;;;W;;W;;;;W
W;W;W;W;D;W;W;W;;;;;;W;;W;;;;;W;;;!2;;;W;;;W;;W;;;;W
W;;;;;;;;;;;;;W;;W;;;;;W;;;;;;W;;;W;;W;;;;W
W;;;;;;Q;;;;;;;W;;W;;;;;W;W;W;W;W;W;W;;;W;;W;;;;W
W;;;;;;;;;;;;;W;;W;;;;;;;;;;;;;;W;;W;;;;W
W;;;;;;;;;;;;;W;;W;;;;;;;;;;;;;;W;;W;;;;W
W;W;W;W;W;W;D;W;W;W;W;W;W;W;;W;W;W;W;W;W;W;D;W;W;W;W;W;W;W;;W;W;W;W;W
W;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;W;;;;W
W;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;D;;;;W
W;;;;W;W;W;W;;;;;;;;;;;;;;W;W;W;W;;;;;;;W;;;;W
W;;;;W;;;W;;;;;;;;;;;;;;W;;;W;;;;;;;W;W;W;W;W
W;;;;W;;;D;;;;;;;;;;;;;;D;;;W;;;;;;;;;;;W
W;;;;W;;;W;;;;;;;;;;;;;;W;;;W;;;;;;;;;;;W
W;;;;W;W;W;W;;;;;;;;;;;;;;W;W;W;W;;;;;;;;;;;W
W;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;W
W;W;W;W;W;D;W;W;W;W;W;W;W;W;W;D;W;W;W;W;W;W;W;W;W;W;D;W;W;W;W;W;W;W;W;W
W;;;;;;;;;;W;;;;;;;;;;W;;;;;;;;;;;;;;;W
W;;;X3;;;;;;;W;;;;;PXB;;;;;W;;;;;;;;;;;;;;;W
W;;;;;;;;;;W;;;;;;;;;;W;;;;;;W;W;W;;;;;;;W
W;;;;;;;;;;DL;;;;;;;;;;D;;;;;;W;SD;W;;;;;;;W
W;;;;;;;;;;W;;;;;;;;;;W;;;;;;;;;;;;;;;W
W;;;;PBO;;;;;;W;;;;;PBO;;;;;W;;;;;;;;;;;;;;;W
W;;;;;;;;;;W;;;;;;;;;;W;;;;;;;;;;;X4;;;;W
W;;;;;;;;;;W;;;;;;;;;;W;;;;;;;;;;;;;;;W
W;;;;;;;;;;W;;;;;;;;;;W;;;;;;;;;;;;;;;W
W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W', '1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1
1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1', 'standard', 'dungeon/wall', '0', '1', '1', 'dungeon/floor', '0', '1', '1', 'dungeon/ceiling', '0', '1', '1', 'dungeon/top', '90', '1', '1', 1, 1, 1);
INSERT INTO maps VALUES (3, 'cave1', 102, 1, 36, 2, 2, 'W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W
W;W;W;W;W;W;;;;;;;;;W;W;W;W;W;W;W;;;;;;;;W;W;W;W;W;W;W;W
W;W;W;W;;;;;;;;;;;;W;W;W;W;W;;;;;;;;;;;W;W;W;W;W;W
W;W;W;;;;;;F;;;;;;;;W;W;W;;;;;;R;;;;;;;;W;W;W;W
W;W;;;;;;;;;;;;;;;W;W;W;;;;;;;;;;;;;;;;W;W
W;W;;;;;;;;;;;;;;;D;;;;;;;;;;;;;;;;;;W;W
W;W;W;;;;;;;;Y;;;;;;W;W;W;;;;;;;X1;;;;;;;;W;W;W
W;W;W;W;;;;;;;;;;;;W;W;W;W;W;;;;;;;;;;;;;;W;W;W
W;W;W;W;W;;;;;;;;;;W;W;W;W;W;W;W;;;;;;;;;;;;W;W;W;W
W;W;W;W;W;W;;;;;;;;W;W;W;W;W;W;W;W;W;;;;;;;;;;W;W;W;W;W
W;W;W;W;W;W;W;;;;;;W;W;W;W;W;W;W;W;W;W;W;;;;;;;;W;W;W;W;W;W
W;W;W;W;W;W;W;W;;;;W;W;W;W;W;W;W;W;W;W;W;W;W;;;;;;W;W;W;W;W;W;W
W;W;W;W;W;W;W;W;;;;W;W;W;W;W;W;W;W;W;W;W;W;W;W;;;;W;W;W;W;W;W;W;W
W;W;W;W;W;W;W;;;;;;W;W;W;W;W;W;W;W;W;W;W;W;;;;;;W;W;W;W;W;W;W
W;W;W;W;W;W;;;;;;;;W;W;W;W;W;W;W;W;W;W;;;;;;;;W;W;W;W;W;W
W;W;W;W;W;;;;;;;;;;W;W;W;W;W;W;W;W;;;;;;;;;;W;W;W;W;W
W;W;W;W;;;;Q;;;;;;;;W;W;W;W;W;W;;;;;;PBO;;;;;;W;W;W;W
W;W;W;;;;;;;;;;;;;;W;W;W;W;;;;;;;;;;;;;;W;W;W
W;W;W;;;;;;;;;;;;;;;W;W;;;;;;;;;;;;;;;W;W;W
W;W;W;W;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;W;W
W;W;W;W;W;;;;;;;;;;Y;;;;;;;;;;;;R;;;;;;;;W;W
W;W;W;W;W;W;;;;;;;;;;;;;;;;;;;;;;;;;;;;;W;W
W;W;W;W;W;W;W;;;;;;;;;;;;;;;;;;;;;;W;W;W;;;;W;W
W;W;W;W;W;W;W;W;;;;;;;;;;;;F;;;;;;;;;W;SU;W;;;;W;W
W;W;W;W;W;W;W;W;W;;;;;;;;;;;;;;;;;;;;W;;W;;;;W;W
W;W;W;W;W;W;W;W;W;W;;;;;;;;;;;;;;;;;;;W;;W;;;W;W;W
W;W;W;W;W;W;W;W;W;W;W;;;;;;;W;W;W;;;;;;;;;W;;W;;W;W;W;W
W;W;W;W;W;W;W;W;W;W;W;W;;;;;W;W;W;W;W;;;;;;;;W;;W;;W;W;W;W
W;W;W;W;W;W;W;W;W;W;W;W;W;;;W;W;W;W;W;W;W;;;;;;;W;;W;;W;W;W;W
W;W;W;W;W;W;W;W;W;W;W;W;W;W;;W;W;W;W;W;W;W;W;;;;;;W;;W;;W;W;W;W
W;W;W;W;W;W;W;W;W;W;W;W;W;W;;W;W;W;W;W;W;W;W;W;;;;;W;;W;;W;W;W;W
W;W;W;W;W;W;W;W;W;W;W;W;W;;;;W;W;W;W;W;W;W;W;W;;;;;;;;W;W;W;W
W;W;W;W;W;W;W;W;W;W;W;W;;;X2;;;W;W;W;W;W;W;W;W;W;;;;;;W;W;W;W;W
W;W;W;W;W;W;W;W;W;W;W;W;W;;;;W;W;W;W;W;W;W;W;W;W;W;;;;W;W;W;W;W;W
W;W;W;W;W;W;W;W;W;W;W;W;W;W;;W;W;W;W;W;W;W;W;W;W;W;W;W;;W;W;W;W;W;W;W
W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W;W', '2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2
2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2', 'standard', 'cave/wall', '0', '0.50', '0.50', 'cave/floor', '0', '1', '1', 'cave/ceiling', '0', '1', '1', 'cave/top', '90', '1', '1', 4, 4, 2);
COMMIT;
