<html>
<body>
<?php
// a PHP comment
$name = "World {$x} $user->name";
/* block
   comment */
function greet(string $who, int $times = 3) {
    echo 'Hello, ' . $who . "\n";
    return TRUE;
}
?>
<p><?= $name ?></p>
<script>document.title = "php"; </script>
</body>
</html>
