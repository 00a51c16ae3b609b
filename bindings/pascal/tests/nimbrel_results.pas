// SPDX-License-Identifier: MIT
{
  nimbrel_results REFERENCE DEVICE-TEXT...: answers each line of REFERENCE,
  the output of bindings/c-reference/nimbrel_results.c (whose header
  describes the lines), through the Pascal unit, and prints the answer as
  a line of the same form; the Pascal binding's check compares the two
  outputs byte for byte.  The inputs are taken from REFERENCE, the answers
  are the unit's own.  A sysinfo line's FILE is the DEVICE-TEXT of that
  file name.

  The raw functions get buffers pre-filled with $A5, as in the C program.
  The model names and the record texts are printed through the unit's
  helpers (NimbrelModelNames, NimbrelFieldText, NimbrelParseSysInfo); the
  other helpers are compared with the raw answers, and one that differs
  prints a "helper" line, which the C output never has.  The model lines
  and the free come with the models line, a text's sysfield lines with
  its sysinfo line.
}
program nimbrel_results;

{$MODE DELPHI}

uses
  SysUtils, Classes, Nimbrel;

const
  Pattern = $A5;
  Tab = #9;
  HexDigits: array[0..15] of AnsiChar = '0123456789abcdef';

type
  TFields = array of AnsiString;

function Hex(P: PByte; Count: Integer): AnsiString;
var
  I: Integer;
begin
  SetLength(Result, 2 * Count);
  for I := 0 to Count - 1 do
  begin
    Result[2 * I + 1] := HexDigits[P[I] shr 4];
    Result[2 * I + 2] := HexDigits[P[I] and $F];
  end;
end;

{ A text as the C program prints it: printable ASCII but the backslash as
  it stands, every other byte as \xHH. }
function Escaped(const Text: AnsiString): AnsiString;
var
  I: Integer;
begin
  Result := '';
  for I := 1 to Length(Text) do
    if (Text[I] >= ' ') and (Text[I] < #$7F) and (Text[I] <> '\') then
      Result := Result + Text[I]
    else
      Result := Result + '\x' + Hex(@Text[I], 1);
end;

function Unescaped(const Text: AnsiString): AnsiString;
var
  I: Integer;
begin
  Result := '';
  I := 1;
  while I <= Length(Text) do
    if (Text[I] = '\') and (Copy(Text, I + 1, 1) = 'x') then
    begin
      Result := Result + AnsiChar(StrToInt('$' + Copy(Text, I + 2, 2)));
      Inc(I, 4);
    end
    else
    begin
      Result := Result + Text[I];
      Inc(I);
    end;
end;

function Split(const Line: AnsiString): TFields;
var
  Start, I: Integer;
begin
  Result := nil;
  Start := 1;
  for I := 1 to Length(Line) + 1 do
    if (I > Length(Line)) or (Line[I] = Tab) then
    begin
      SetLength(Result, Length(Result) + 1);
      Result[High(Result)] := Copy(Line, Start, I - Start);
      Start := I + 1;
    end;
end;

function Field(const Text: array of AnsiChar): AnsiString;
begin
  Result := Escaped(NimbrelFieldText(Text));
end;

procedure Helper(Same: Boolean; const What: AnsiString);
begin
  if not Same then
    WriteLn('helper', Tab, What, Tab, 'differs from the raw call');
end;

procedure Version;
var
  Major, Minor, Release, Build: Byte;
  Rc: Int32;
begin
  Major := Pattern;
  Minor := Pattern;
  Release := Pattern;
  Build := Pattern;
  Rc := Nimbrel_GetVersionInfo(@Major, @Minor, @Release, @Build);
  WriteLn('version', Tab, Rc, Tab, Major, Tab, Minor, Tab, Release, Tab, Build);
  Helper(NimbrelVersion = Format('%d.%d.%d.%d', [Major, Minor, Release, Build]), 'NimbrelVersion');
end;

{ The raw list entry by entry, each entry's name through NimbrelModelNames,
  the free; and NimbrelGetModelNames against NimbrelModelNames. }
procedure Models;
var
  List, Entry: PPAnsiChar;
  Count, Rc: Int32;
  I: Integer;
  Names: TNimbrelStringArray;
  Strings: TStringList;
  Same: Boolean;
  ListState: AnsiString;
begin
  List := nil;
  Count := -7;
  Rc := Nimbrel_EnumerateSupportingMode(@List, @Count);
  WriteLn('models', Tab, Rc, Tab, Count);
  if Rc <> NIMBREL_OK then
    Exit;
  Names := NimbrelModelNames;
  Helper(Length(Names) = Count, 'NimbrelModelNames count');
  Helper(NIMBREL_MODEL_COUNT = Count, 'NIMBREL_MODEL_COUNT');
  Entry := List;
  for I := 0 to Count - 1 do
  begin
    Write('model', Tab, I, Tab, Hex(PByte(Entry^), NIMBREL_MODEL_NAME_SIZE), Tab);
    if I < Length(Names) then
      Write(Escaped(Names[I]));
    WriteLn;
    Inc(Entry);
  end;
  Rc := Nimbrel_FreeFriendlyNameList(@List);
  if List = nil then
    ListState := 'null'
  else
    ListState := 'set';
  WriteLn('freed', Tab, Rc, Tab, ListState);

  Strings := TStringList.Create;
  try
    NimbrelGetModelNames(Strings);
    Same := Strings.Count = Length(Names);
    for I := 0 to High(Names) do
      Same := Same and (I < Strings.Count) and (Strings[I] = Names[I]);
  finally
    Strings.Free;
  end;
  Helper(Same, 'NimbrelGetModelNames');
end;

procedure FriendlyName(const Model: AnsiString);
var
  Buffer: array[0..NIMBREL_FRIENDLY_NAME_SIZE - 1] of AnsiChar;
  Rc: Int32;
  Name, Expected: string;
begin
  FillChar(Buffer, SizeOf(Buffer), Pattern);
  Rc := Nimbrel_GetMappingFriendlyName(PAnsiChar(Model), @Buffer[0]);
  WriteLn('friendly', Tab, Escaped(Model), Tab, Rc, Tab, Hex(@Buffer[0], SizeOf(Buffer)));
  if Rc = NIMBREL_OK then
    Expected := NimbrelFieldText(Buffer)
  else
    Expected := '';
  Helper((NimbrelTryFriendlyName(Model, Name) = (Rc = NIMBREL_OK)) and (Name = Expected),
    'NimbrelTryFriendlyName ' + Escaped(Model));
end;

procedure Params(const Kind, Key: AnsiString);
var
  Rec: TServerParamRecord;
  Rc: Int32;
begin
  FillChar(Rec, SizeOf(Rec), Pattern);
  if Kind = 'byfriendly' then
    Rc := Nimbrel_GetParamForServerByFriendlyName(PAnsiChar(Key), @Rec)
  else
    Rc := Nimbrel_GetParamForServer(PAnsiChar(Key), @Rec);
  WriteLn(Kind, Tab, Escaped(Key), Tab, Rc, Tab, Hex(@Rec, SizeOf(Rec)));
end;

{ The record's fields in declaration order, as the unit names them. }
procedure ParamFields(const Model: AnsiString);
var
  P: TServerParamRecord;
  Rc: Int32;
begin
  FillChar(P, SizeOf(P), 0);
  Rc := Nimbrel_GetParamForServer(PAnsiChar(Model), @P);
  Write('paramfields', Tab, Escaped(Model), Tab);
  if Rc <> NIMBREL_OK then
  begin
    WriteLn('rc ', Rc);
    Exit;
  end;
  WriteLn(Field(P.name), Tab, P.cameraNumber, Tab, P.uartNumber, Tab, P.diNumber, Tab,
    P.doNumber, Tab, P.videoCodecMask, Tab, P.audioCodecMask, Tab, Field(P.mediaPath), Tab,
    Field(P.downstreamPath), Tab, Field(P.upstreamPath), Tab, Field(P.quadViewPath), Tab,
    Field(P.cameraControlPath), Tab, Field(P.recallPath), Tab, Field(P.presetPath), Tab,
    Field(P.getDIPath), Tab, Field(P.setDOPath), Tab, Field(P.sendDataPath), Tab,
    P.auxValue1, Tab, Field(P.auxText), Tab, P.auxValue2, Tab, P.auxValue3, Tab,
    P.auxValue4, Tab, P.auxValue5);
end;

procedure DataFilePath(const Path: AnsiString);
var
  Buffer: array[0..NIMBREL_DATA_FILE_PATH_SIZE - 1] of AnsiChar;
  Stored, Rc: Int32;
  Expected: string;
begin
  Stored := Nimbrel_SetDataFilePath(PAnsiChar(Path));
  FillChar(Buffer, SizeOf(Buffer), Pattern);
  Rc := Nimbrel_GetDataFilePath(@Buffer[0]);
  WriteLn('datafilepath', Tab, Escaped(Path), Tab, Stored, Tab, Rc, Tab,
    Hex(@Buffer[0], SizeOf(Buffer)));
  if Rc = NIMBREL_OK then
    Expected := NimbrelFieldText(Buffer)
  else
    Expected := '';
  Helper(NimbrelDataFilePath = Expected, 'NimbrelDataFilePath ' + Escaped(Path));
end;

function ReadText(const FileName: string): AnsiString;
var
  Stream: TFileStream;
begin
  Stream := TFileStream.Create(FileName, fmOpenRead or fmShareDenyWrite);
  try
    SetLength(Result, Stream.Size);
    if Length(Result) > 0 then
      Stream.ReadBuffer(Result[1], Length(Result));
  finally
    Stream.Free;
  end;
end;

function DeviceText(const FileName: AnsiString): AnsiString;
var
  I: Integer;
begin
  for I := 2 to ParamCount do
    if ExtractFileName(ParamStr(I)) = FileName then
      Exit(ReadText(ParamStr(I)));
  WriteLn(ErrOutput, 'nimbrel_results: no device text ', FileName, ' given');
  Halt(2);
end;

{ The raw parse, pattern-filled; the fields from NimbrelParseSysInfo,
  which zero-fills a pattern-filled record first, so it must also equal a
  zero-filled raw parse byte for byte. }
procedure SysInfo(const FileName: AnsiString);
var
  Text: AnsiString;
  Raw, Zeroed, R: TSysInfoRecord;
  Rc: Int32;
  C, S: Integer;
begin
  Text := DeviceText(FileName);
  FillChar(Raw, SizeOf(Raw), Pattern);
  Rc := Nimbrel_ParseSysInfo(PAnsiChar(Text), @Raw);
  WriteLn('sysinfo', Tab, FileName, Tab, Rc, Tab, Hex(@Raw, SizeOf(Raw)));
  FillChar(Zeroed, SizeOf(Zeroed), 0);
  Nimbrel_ParseSysInfo(PAnsiChar(Text), @Zeroed);
  FillChar(R, SizeOf(R), Pattern);
  NimbrelParseSysInfo(Text, R);
  Helper(CompareMem(@R, @Zeroed, SizeOf(R)), 'NimbrelParseSysInfo ' + FileName);

  WriteLn('sysfield', Tab, FileName, Tab, 'Model', Tab, Field(R.Model));
  WriteLn('sysfield', Tab, FileName, Tab, 'HostName', Tab, Field(R.HostName));
  for C := 0 to NIMBREL_CHANNELS - 1 do
  begin
    WriteLn('sysfield', Tab, FileName, Tab, 'Location', Tab, C, Tab, Field(R.Location[C]));
    WriteLn('sysfield', Tab, FileName, Tab, 'PTZEnabled', Tab, C, Tab, R.PTZEnabled[C]);
    for S := 0 to NIMBREL_PRESET_SLOTS - 1 do
      if R.Preset[C][S][0] <> #0 then
        WriteLn('sysfield', Tab, FileName, Tab, 'Preset', Tab, C, Tab, S, Tab,
          Field(R.Preset[C][S]));
  end;
  WriteLn('sysfield', Tab, FileName, Tab, 'RTSPAccessName', Tab, Field(R.RTSPAccessName));
  WriteLn('sysfield', Tab, FileName, Tab, 'CapVersion', Tab, R.CapVersion);
  WriteLn('sysfield', Tab, FileName, Tab, 'Event', Tab, R.Event);
  WriteLn('sysfield', Tab, FileName, Tab, 'RTSPPort', Tab, R.RTSPPort);
  WriteLn('sysfield', Tab, FileName, Tab, 'CameraNumber', Tab, R.CameraNumber);
  WriteLn('sysfield', Tab, FileName, Tab, 'UartNumber', Tab, R.UartNumber);
  WriteLn('sysfield', Tab, FileName, Tab, 'DINumber', Tab, R.DINumber);
  WriteLn('sysfield', Tab, FileName, Tab, 'DONumber', Tab, R.DONumber);
  WriteLn('sysfield', Tab, FileName, Tab, 'VideoCodec', Tab, R.VideoCodec);
  WriteLn('sysfield', Tab, FileName, Tab, 'AudioCodec', Tab, R.AudioCodec);
  WriteLn('sysfield', Tab, FileName, Tab, 'MotionDetectionMethod', Tab, R.MotionDetectionMethod);
  WriteLn('sysfield', Tab, FileName, Tab, 'StreamingProtocol', Tab, R.StreamingProtocol);
end;

var
  Reference: TextFile;
  Line: AnsiString;
  F: TFields;
begin
  if ParamCount < 1 then
  begin
    WriteLn(ErrOutput, 'usage: nimbrel_results REFERENCE DEVICE-TEXT...');
    Halt(2);
  end;
  AssignFile(Reference, ParamStr(1));
  Reset(Reference);
  while not Eof(Reference) do
  begin
    ReadLn(Reference, Line);
    F := Split(Line);
    if F[0] = 'version' then
      Version
    else if F[0] = 'models' then
      Models
    else if (F[0] = 'model') or (F[0] = 'freed') or (F[0] = 'sysfield') then
      { printed with their group }
    else if F[0] = 'friendly' then
      FriendlyName(Unescaped(F[1]))
    else if (F[0] = 'params') or (F[0] = 'byfriendly') then
      Params(F[0], Unescaped(F[1]))
    else if F[0] = 'paramfields' then
      ParamFields(Unescaped(F[1]))
    else if F[0] = 'datafilepath' then
      DataFilePath(Unescaped(F[1]))
    else if F[0] = 'sysinfo' then
      SysInfo(F[1])
    else
      WriteLn('unknown line ', Escaped(Line));
  end;
  CloseFile(Reference);
end.
